#pragma once
// BuilderTutorial: the hand that demonstrates a placement on the first level.
// It lives on a screen-space overlay canvas, where a world position is a
// screen position in pixels. Show fades the hand in on a panel entry, presses,
// travels to the screen point of the entry's snap point and releases, looping
// (2.1 s a loop, each from the state Show began with) until Hide. The Building
// phase decides when to show and hide it. Reach it as BuilderTutorial::Instance().

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "game/util/component_singleton.h"

namespace engine {
class CanvasGroup;
}
namespace Core {
class BuildableItem;
class SnapPoint;
}  // namespace Core

class BuilderTutorial : public ComponentSinglton<BuilderTutorial> {
    DEFLECT_COMPONENT(BuilderTutorial)
public:
    // Loop timeline, in seconds from the loop's start.
    static constexpr float kFadeInDuration = 0.15f;
    static constexpr float kPressAt = 0.1f, kPressDuration = 0.2f, kPressedScale = 0.85f;
    static constexpr float kTravelAt = 0.3f, kTravelDuration = 1.5f;
    static constexpr float kReleaseAt = 1.8f, kReleaseDuration = 0.3f;

    // Puts the hand on `buttonPosition` (a panel entry's world position) and
    // starts the endless demonstration towards the main camera's screen point
    // of `targetItem`'s PreferredSnapPoint: the cell, not the block's model.
    // Does not stop an earlier demonstration. Raises NullReferenceError when
    // there is no main camera, the item has no preferred snap point, or no
    // group is set.
    void Show(const glm::vec3& buttonPosition, Core::BuildableItem& targetItem);
    // The same demonstration towards the screen point of `target` (a hint's cell).
    void Show(const glm::vec3& buttonPosition, Core::SnapPoint& target);
    // A long press shown once, not looped: the hand fades in on `from` (a
    // built block's screen point), presses and stays pressed for kHoldFor
    // (longer than a long press takes), carries the press to `to` (a free
    // cell's screen point), lets go and fades out. The hand ends hidden and
    // the sequence ends with it, so a resting screen rests again. Raises
    // NullReferenceError when no group is set.
    void ShowHoldAndMove(const glm::vec3& from, const glm::vec3& to);
    // Hold-and-move timeline, in seconds from its start.
    static constexpr float kHoldFor = 0.8f, kCarryDuration = 1.0f, kFadeOutDuration = 0.3f;
    static constexpr float kHoldAndMoveDuration =
        kPressAt + kPressDuration + kHoldFor + kCarryDuration + kReleaseDuration + kFadeOutDuration;

    // Kills the demonstration where it is (without completing it) and hides
    // the hand (group alpha 0). Safe to call when nothing is shown.
    void Hide();

    // The running demonstration; an empty or inactive handle when idle.
    const engine::Sequence& Demonstration() const noexcept { return sequence; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    // The hand graphic; alpha 0 hides it.
    engine::Ref<engine::CanvasGroup> group;
    engine::Sequence sequence;
};
