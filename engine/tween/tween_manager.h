#pragma once
// TweenManager: makes tweens and advances them. The engine owns one and calls
// Update(fixedDeltaTime, UpdateKind::Fixed) in each physics step after the
// components' FixedUpdate, and Update(deltaTime, UpdateKind::Frame) in each
// frame after Update and the task continuations.
//
// * A tween made (or a sequence built) during a pass, for example in an
//   OnComplete callback, runs from the next pass; a tween's first pass
//   already advances it by that pass's time step.
// * Within a pass, tweens advance in the order they were made. Each pass
//   first asks the tween's link; a tween whose target is gone is killed
//   silently. A tween whose setter throws is logged and killed.
// * Every tween holds its getter and setter: a tween over a component's
//   field must be linked to that component (SetLink), or killed before the
//   component goes.
// * Tweens live in the engine's BlockPool, the manager's lists keep their
//   room, and the manager reserves room for kReservedTweens tweens when it is
//   made: making and playing tweens costs no heap allocation unless more than
//   that run at once (or a path is longer than TweenPath keeps in place), or
//   a getter, setter, link or OnComplete callback is too big for
//   std::function to hold in place (a capture of more than two pointers).
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/block_pool.h"
#include "engine/base/errors.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_tween.h"

namespace engine {

class TweenManager {
public:
    static constexpr std::size_t kReservedTweens = 32;

    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween of a value from what `getter` returns when the tween starts to
    // `endValue` over `duration` seconds, written through `setter` at every
    // pass. T is float, glm::vec2, glm::vec3, glm::vec4 (colours) or glm::quat
    // (turning the shortest way). Raises MissingArgumentError for an empty getter or setter.
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
             T endValue, float duration) {
        static_assert(detail::TweenValue<T>::kSupported,
                      "TweenManager::To supports float, glm::vec2, glm::vec3, glm::vec4 and glm::quat");
        RequireAccessors(static_cast<bool>(getter), static_cast<bool>(setter));
        return Add(std::allocate_shared<detail::ValueTweenCore<T>>(PoolAllocator<detail::ValueTweenCore<T>>(),
                                                                    std::move(getter), std::move(setter), endValue,
                                                                    duration));
    }

    // A tween of a position along cubic Bézier segments (see TweenPath for
    // the waypoints' groups of three), starting at what `getter` returns when
    // the tween starts, at an even speed over the path measured with
    // `resolution` samples per segment. Raises MissingArgumentError for an
    // empty getter or setter and Error for bad waypoints or resolution.
    Tween Path(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               std::span<const glm::vec3> waypoints, float duration, int resolution = 10);

    // An empty sequence, to be filled with Insert and Append before its first pass.
    Sequence CreateSequence();

    // Advances every tween of `kind` by `deltaTime` seconds (a negative or
    // non-finite step counts as 0), then forgets finished ones.
    void Update(float deltaTime, UpdateKind kind);

    // The tweens that are still to play or playing (sequences count once, their children not).
    std::size_t ActiveCount() const;

private:
    static void RequireAccessors(bool hasGetter, bool hasSetter);
    static void Advance(detail::TweenCore& core, double deltaTime);
    Tween Add(std::shared_ptr<detail::TweenCore> core);

    std::vector<std::shared_ptr<detail::TweenCore>> running_;
    std::vector<std::shared_ptr<detail::TweenCore>> added_;  // made since the last pass began
};

}  // namespace engine
