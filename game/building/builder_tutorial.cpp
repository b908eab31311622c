#include "game/building/builder_tutorial.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"

namespace {

// The group's alpha to `to`, linked to the group.
engine::Tween Fade(engine::CanvasGroup& group, float to, float duration) {
    engine::Ref<engine::CanvasGroup> target(&group);
    return engine::TweenService::Current()
        .To<float>([target] { return target->Alpha(); }, [target](float alpha) { target->SetAlpha(alpha); }, to,
                   duration)
        .SetLink(group);
}

}  // namespace

void BuilderTutorial::Show(const glm::vec3& buttonPosition, Core::BuildableItem& targetItem) {
    Show(buttonPosition, *targetItem.PreferredSnapPoint());
}

void BuilderTutorial::Show(const glm::vec3& buttonPosition, Core::SnapPoint& target) {
    engine::CanvasGroup& handGroup = *group;
    engine::Transform& hand = GetTransform();
    hand.SetPosition(buttonPosition);
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::NullReferenceError("The builder tutorial needs a main camera to find the snap point on screen.");
    const glm::vec3 destination = camera->WorldToScreenPoint(target.GetTransform().Position());

    sequence = engine::TweenService::Current().CreateSequence();
    sequence.Insert(0.0f, Fade(handGroup, 1.0f, kFadeInDuration))
        .Insert(kPressAt, engine::TransformTweens::Scale(hand, kPressedScale, kPressDuration))
        .Insert(kTravelAt, engine::TransformTweens::Move(hand, destination, kTravelDuration))
        .Insert(kReleaseAt, engine::TransformTweens::Scale(hand, 1.0f, kReleaseDuration));
    sequence.SetLoops(-1, engine::LoopType::Restart).SetLink(*this);
}

void BuilderTutorial::ShowHoldAndMove(const glm::vec3& from, const glm::vec3& to) {
    engine::CanvasGroup& handGroup = *group;
    engine::Transform& hand = GetTransform();
    if (sequence.IsActive()) sequence.Kill(false);
    hand.SetPosition(from);
    hand.SetLocalScale(glm::vec3(1.0f));
    handGroup.SetAlpha(0.0f);
    const float carryAt = kPressAt + kPressDuration + kHoldFor;
    const float releaseAt = carryAt + kCarryDuration;
    const float fadeOutAt = releaseAt + kReleaseDuration;
    sequence = engine::TweenService::Current().CreateSequence();
    sequence.Insert(0.0f, Fade(handGroup, 1.0f, kFadeInDuration))
        .Insert(kPressAt, engine::TransformTweens::Scale(hand, kPressedScale, kPressDuration))
        .Insert(carryAt, engine::TransformTweens::Move(hand, to, kCarryDuration))
        .Insert(releaseAt, engine::TransformTweens::Scale(hand, 1.0f, kReleaseDuration))
        .Insert(fadeOutAt, Fade(handGroup, 0.0f, kFadeOutDuration));
    sequence.SetLink(*this);
}

void BuilderTutorial::Hide() {
    if (sequence.IsActive()) sequence.Kill(false);
    group->SetAlpha(0.0f);
}

void BuilderTutorial::Reflect(engine::FieldVisitor& v) {
    ComponentSinglton<BuilderTutorial>::Reflect(v);
    v.Field("group", group);
}
