/*
 * A press is judged in two steps: at pointer down Update records whether it landed on a built
 * block, with its time and place, and at release it checks that the press was short and stayed
 * put. A press that passes both goes to Show, which places the label above it and runs a tween
 * sequence that holds and then fades it. The static taught_ flag then ends the work in Update for
 * every instance.
 */
#include "game/building/hold_hint.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/long_press_gesture_recognizer.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "game/ball/collider_linker.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"

namespace Core {

namespace {

// A built block under the screen point, through the Builder's own layer.
bool BuiltBlockAt(glm::vec2 screenPoint) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::kInfinity,
                                  engine::LayerMask::GetMask({"Input"})))
        return false;
    // The collider that was hit need not sit on the block's own object; the linker gives the
    // transform whose object is searched for the block.
    engine::Transform* resolved = ColliderLinker::GetColliderTransform(*hit.collider);
    BuildableItem* item = resolved ? resolved->GetGameObject().GetComponent<BuildableItem>() : nullptr;
    // A block without a BuiltPoint stands on no cell and does not count.
    return item && item->BuiltPoint();
}

bool PressOnInterface() {
    auto* ui = engine::Engine::Current().FindService<engine::UiEventSystem>();
    // With no UI event system, no press counts as being on the interface.
    return ui && ui->Pointer().rawPressTarget;
}

}  // namespace

void HoldHint::Start() {
    builder_ = engine::FindObjectOfType<Builder>();
    if (group) group->SetAlpha(0.0f);
}

void HoldHint::Update() {
    if (taught_ || !builder_) return;
    if (engine::Input::PointerDown()) {
        // The ray cast stands last so that it is skipped when a block is in hand or the interface
        // took the press.
        pressOnBlock_ = !builder_->Target() && !PressOnInterface() && BuiltBlockAt(engine::Input::PointerPosition());
        // Unscaled time keeps the measured length of a tap independent of the game's time scale.
        pressTime_ = engine::Time::UnscaledTime();
        pressAt_ = engine::Input::PointerPosition();
        return;
    }
    if (!pressOnBlock_ || !engine::Input::PointerReleased()) return;
    pressOnBlock_ = false;
    // The limit is the recognizer's own default, so the hint follows if that default changes.
    const bool quick = engine::Time::UnscaledTime() - pressTime_ < engine::LongPressGestureRecognizer::kDefaultMinimumDuration;
    // Movement is measured in a straight line from press to release: (24, 32) is exactly 40 pixels
    // and no longer counts as still.
    const bool still = glm::distance(engine::Input::PointerPosition(), pressAt_) < 40.0f;
    // The hand is checked again because a block may have been taken since the press.
    if (quick && still && !builder_->Target()) Show(pressAt_);
}

void HoldHint::Show(glm::vec2 at) {
    taught_ = true;
    showing_ = true;
    // With the default raise, a tap at (300, 500) puts the label at (300, 640).
    if (label) label->SetPosition(glm::vec3(at + glm::vec2(0.0f, raise), 0.0f));
    if (!group) return;
    // The tween's callbacks capture this copy of the reference, so they do not reach the group
    // through the component.
    engine::Ref<engine::CanvasGroup> target = group;
    group->SetAlpha(1.0f);
    // Shown for `seconds`, then faded out over a quarter of a second.
    engine::Sequence sequence = engine::TweenService::Current().CreateSequence();
    // With the default of 1.6 the fade runs from 1.6 s to 1.85 s; until then the alpha stays at 1.
    sequence.Insert(seconds,
                    engine::TweenService::Current()
                        .To<float>([target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, 0.0f,
                                   0.25f)
                        .SetLink(*group));
    // The completion callback writes to this component, so the sequence is tied to its lifetime.
    sequence.SetLink(*this);
    sequence.OnComplete([this] { showing_ = false; });
    fade_ = sequence;
}

void HoldHint::Reflect(engine::FieldVisitor& v) {
    v.Field("group", group);
    v.Field("label", label);
    v.Field("seconds", seconds);
    v.Field("raise", raise);
}

}  // namespace Core
