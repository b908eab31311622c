#include "game/building/hand_view.h"

#include <cmath>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/snap_point.h"
#include "game/ui/ui_root.h"

namespace Core {

namespace {

using BlockListener = engine::Delegate<void(BuildableItem&)>;

void Pulse(engine::Component& owner) {
    engine::Haptics::Play(engine::HapticType::LightImpact, {.owner = &owner});
}

// The point of the main camera's ray through `screenPoint` at height `y`;
// false when the ray does not come down to that height in front of the camera.
bool RayAtHeight(const glm::vec2& screenPoint, float y, glm::vec3& point) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    if (std::abs(ray.direction.y) < 1e-5f) return false;
    const float t = (y - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) return false;
    point = ray.origin + ray.direction * t;
    return true;
}

}  // namespace

void HandView::Start() {
    builder_ = engine::FindObjectOfType<Builder>();
    if (!builder_) return;
    pickedUp_ = builder_->BlockPickedUp().Subscribe(BlockListener::Method<&HandView::OnPickedUp>(this));
    dropped_ = builder_->BlockDropped().Subscribe(BlockListener::Method<&HandView::OnDropped>(this));
    missed_ = builder_->BlockMissed().Subscribe(BlockListener::Method<&HandView::OnMissed>(this));
    returned_ = builder_->BlockReturned().Subscribe(BlockListener::Method<&HandView::OnReturned>(this));
}

bool HandView::LiftedPosition(const glm::vec2& screenPoint, glm::vec3& position) const {
    return RayAtHeight(screenPoint, liftHeight, position);
}

void HandView::LateUpdate() {
    returning_ = false;
    if (!builder_) return;
    BuildableItem* held = builder_->Target().Get();
    if (held != held_.Get()) Take(held);
    SnapPoint* candidate = held ? builder_->Candidate().Get() : nullptr;
    Highlight(candidate);
    if (!held) return;
    SetSeeThrough(candidate == nullptr);
    glm::vec3 lifted;
    // Over anything but a free cell the block rides on the finger's ray; the
    // Builder puts it back on the ground in its next step.
    if (!candidate && LiftedPosition(engine::Input::PointerPosition(), lifted)) held->GetTransform().SetPosition(lifted);
}

void HandView::Take(BuildableItem* block) {
    SetSeeThrough(false);
    heldLooks_.clear();
    held_ = block;
    if (!block) return;
    for (engine::MeshRenderer* renderer : block->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        for (int i = 0; i < renderer->MaterialCount(); ++i) {
            engine::Material& own = renderer->GetMaterial(i);
            heldLooks_.push_back({&own, own.Color(), own.Blend()});
        }
    }
}

void HandView::SetSeeThrough(bool seeThrough) {
    if (seeThrough == seeThrough_) return;
    seeThrough_ = seeThrough;
    for (const Look& look : heldLooks_) {
        engine::Material* material = look.material.Get();
        if (!material) continue;
        if (seeThrough) {
            material->SetBlend(engine::BlendMode::Alpha);
            material->SetColor({glm::vec3(look.color), look.color.a * liftedAlpha});
        } else {
            material->SetBlend(look.blend);
            material->SetColor(look.color);
        }
    }
}

void HandView::Highlight(SnapPoint* point) {
    if (point == highlighted_.Get()) return;
    if (engine::Material* material = highlightedLook_.material.Get()) material->SetColor(highlightedLook_.color);
    highlightedLook_ = {};
    highlighted_ = point;
    if (!point) return;
    if (auto* marker = point->GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true)) {
        engine::Material& own = marker->GetMaterial(0);
        highlightedLook_ = {&own, own.Color(), own.Blend()};
        own.SetColor(highlightColor);
    }
}

void HandView::Play(const engine::Ref<engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip, volume);
}

void HandView::OnPickedUp(BuildableItem&) {
    if (returning_) return;
    Play(pickupClip);
    Pulse(*this);
}

void HandView::OnDropped(BuildableItem& block) {
    Take(nullptr);
    Highlight(nullptr);
    Play(dropClip);
    Pulse(*this);
    // Settles: its meshes squashed as it lands, springing back to their own
    // scale. Only parts without a collider move, so the block the ball meets
    // is the same from the first frame on.
    for (engine::MeshRenderer* renderer : block.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        if (renderer->GetGameObject().GetComponent<engine::Collider>()) continue;
        engine::Transform& part = renderer->GetTransform();
        const glm::vec3 scale = part.LocalScale();
        part.SetLocalScale(scale * glm::vec3(1.12f, 0.78f, 1.12f));
        engine::TransformTweens::Scale(part, scale, settleDuration).SetEase(engine::Ease::OutBack);
    }
}

bool HandView::FlyBackTarget(const BuildableItem& block, glm::vec3& target) const {
    UIRoot* ui = engine::FindObjectOfType<UIRoot>();
    UI::BuildPanel* panel = ui ? ui->BuildPanel().Get() : nullptr;
    if (!panel || !panel->GetGameObject().ActiveInHierarchy()) return false;
    for (const auto& entry : panel->Items()) {
        if (!entry || entry->BlockTemplate().Get() != block.Original().Get()) continue;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&entry->GetTransform());
        if (!rect) return false;
        return RayAtHeight(rect->ScreenRect().Center(), liftHeight, target);
    }
    return false;
}

void HandView::OnMissed(BuildableItem& block) {
    Take(nullptr);
    Highlight(nullptr);
    Play(missClip);
    Pulse(*this);
    glm::vec3 start;
    if (!LiftedPosition(engine::Input::PointerPosition(), start)) start = block.GetTransform().Position();
    FlyBack(block, start);
}

void HandView::OnReturned(BuildableItem& block) {
    if (!returning_) {
        Play(missClip);
        Pulse(*this);
    }
    returning_ = true;
    FlyBack(block, block.GetTransform().Position() + glm::vec3(0.0f, liftHeight, 0.0f));
}

void HandView::FlyBack(BuildableItem& block, const glm::vec3& start) {
    // A copy of the block's meshes only: nothing of it takes part in the game.
    engine::Transform& from = block.GetTransform();
    engine::GameObject& ghost = engine::GameObject::Create("Missed Block");
    ghost.GetTransform().SetPosition(start);
    ghost.GetTransform().SetRotation(from.Rotation());
    ghost.GetTransform().SetLocalScale(from.LossyScale());
    auto materials = std::make_shared<std::vector<engine::Ref<engine::Material>>>();
    for (engine::MeshRenderer* source : block.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::GameObject& part = engine::GameObject::Create("Part");
        part.GetTransform().SetParent(&ghost.GetTransform(), false);
        part.GetTransform().SetLocalPosition(from.InverseTransformPoint(source->GetTransform().Position()));
        part.GetTransform().SetLocalRotation(glm::inverse(from.Rotation()) * source->GetTransform().Rotation());
        part.GetTransform().SetLocalScale(source->GetTransform().LossyScale() / from.LossyScale());
        auto& renderer = part.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(source->GetMesh().Get());
        renderer.SetSharedMaterials(source->SharedMaterials());
        for (int i = 0; i < renderer.MaterialCount(); ++i) {
            engine::Material& own = renderer.GetMaterial(i);
            own.SetBlend(engine::BlendMode::Alpha);
            materials->push_back(&own);
        }
    }
    flyingBack_ = &ghost;

    glm::vec3 target;
    if (!FlyBackTarget(block, target)) target = start + glm::vec3(0.0f, liftHeight, 0.0f);
    engine::Ref<engine::GameObject> ghostRef(&ghost);
    engine::TransformTweens::Move(ghost.GetTransform(), target, flyBackDuration).SetEase(engine::Ease::InQuad);
    engine::TransformTweens::Scale(ghost.GetTransform(), from.LossyScale() * 0.45f, flyBackDuration);
    auto alpha = std::make_shared<float>(liftedAlpha);
    auto setAlpha = [materials, alpha](float a) {
        *alpha = a;
        for (const auto& material : *materials)
            if (material) material->SetColor({glm::vec3(material->Color()), a});
    };
    setAlpha(liftedAlpha);
    engine::TweenService::Current()
        .To<float>([alpha] { return *alpha; }, setAlpha, 0.0f, flyBackDuration)
        .SetEase(engine::Ease::InQuad)
        .SetLink(ghost)
        .OnComplete([ghostRef] {
            if (ghostRef) engine::Destroy(ghostRef.Get());
        });
}

void HandView::Reflect(engine::FieldVisitor& v) {
    v.Field("audioSource", audioSource);
    v.Field("pickupClip", pickupClip);
    v.Field("dropClip", dropClip);
    v.Field("missClip", missClip);
    v.Field("liftHeight", liftHeight);
    v.Field("liftedAlpha", liftedAlpha);
    v.Field("highlightColor", highlightColor);
    v.Field("flyBackDuration", flyBackDuration);
    v.Field("settleDuration", settleDuration);
    v.Field("volume", volume);
}

}  // namespace Core
