#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/log.h"
#include "engine/tween/path_tween_core.h"
#include "engine/tween/sequence_core.h"

namespace engine {
namespace {

// Finished, or taken over by a sequence: no longer the manager's to move.
bool IsDone(const std::shared_ptr<detail::TweenCore>& core) {
    return core->Killed() || core->Completed() || core->InSequence();
}

}  // namespace

TweenManager::TweenManager() {
    running_.reserve(kReservedTweens);
    added_.reserve(kReservedTweens);
    // Room in the pool for that many value tweens, and a quarter as many
    // paths and sequences. std::allocate_shared puts the counts (about two
    // pointers) beside the object; Reserve is per block size, so kinds that
    // share a size share the room.
    constexpr std::size_t kCounts = 2 * sizeof(void*);
    for (const std::size_t size : {sizeof(detail::ValueTweenCore<float>), sizeof(detail::ValueTweenCore<glm::vec2>),
                                   sizeof(detail::ValueTweenCore<glm::vec3>), sizeof(detail::ValueTweenCore<glm::vec4>),
                                   sizeof(detail::ValueTweenCore<glm::quat>)})
        BlockPool::Reserve(size + kCounts, kReservedTweens);
    BlockPool::Reserve(sizeof(detail::PathTweenCore) + kCounts, kReservedTweens / 4);
    BlockPool::Reserve(sizeof(detail::SequenceCore) + kCounts, kReservedTweens / 4);
}

void TweenManager::RequireAccessors(bool hasGetter, bool hasSetter) {
    if (!hasGetter) throw MissingArgumentError("getter", "A tween needs a getter to read its start value.");
    if (!hasSetter) throw MissingArgumentError("setter", "A tween needs a setter to write its values.");
}

Tween TweenManager::Path(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         std::span<const glm::vec3> waypoints, float duration, int resolution) {
    RequireAccessors(static_cast<bool>(getter), static_cast<bool>(setter));
    return Add(std::allocate_shared<detail::PathTweenCore>(PoolAllocator<detail::PathTweenCore>(), std::move(getter),
                                                           std::move(setter), waypoints, resolution, duration));
}

Sequence TweenManager::CreateSequence() {
    auto core = std::allocate_shared<detail::SequenceCore>(PoolAllocator<detail::SequenceCore>());
    added_.push_back(core);
    return Sequence(std::move(core));
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    added_.push_back(core);
    return Tween(std::move(core));
}

void TweenManager::Advance(detail::TweenCore& core, double deltaTime) {
    if (!core.IsTargetAlive()) {
        core.Kill();
        return;
    }
    try {
        core.GoTo(core.Position() + deltaTime);
    } catch (...) {
        LogCurrentException("tween update");
        core.Kill();
    }
}

void TweenManager::Update(float deltaTime, UpdateKind kind) {
    const double step = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0;
    for (auto& core : added_) {
        if (!IsDone(core)) running_.push_back(std::move(core));
    }
    added_.clear();
    // Tweens made during this pass go to added_, so running_ keeps its size.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore& core = *running_[i];
        if (core.updateKind != kind || core.paused || IsDone(running_[i])) continue;
        Advance(core, step);
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(), IsDone), running_.end());
}

std::size_t TweenManager::ActiveCount() const {
    const auto live = [](const std::shared_ptr<detail::TweenCore>& core) { return !IsDone(core); };
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), live) +
                                    std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace engine
