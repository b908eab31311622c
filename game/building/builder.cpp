#include "game/building/builder.h"

#include <memory>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/data/instantiate.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/input/long_press_gesture_recognizer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_system.h"
#include "engine/tasks/wait.h"
#include "game/ball/collider_linker.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"

namespace Core {

namespace {

constexpr const char* kInputLayer = "Input";
// A built block's input collider covers its whole cell and some height above it.
const glm::vec3 kInputColliderSize(5.0f, 2.0f, 5.0f);

// The first collider on the layer "Input" under a screen point, resolved to
// the transform it stands for; nullptr when the ray meets nothing there.
engine::Transform* PickInput(const glm::vec2& screenPoint, glm::vec3& hitPoint) {
    engine::Ref<engine::Camera> camera(engine::Camera::Main());
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::kInfinity,
                                  engine::LayerMask::GetMask({kInputLayer})))
        return nullptr;
    hitPoint = hit.point;
    return ColliderLinker::GetColliderTransform(*hit.collider);
}

// True while the press under way landed on the interface (a button, a panel,
// the open settings panel's backdrop): that touch is the interface's, and
// nothing behind it on the board is picked up.
bool PressIsOnInterface() {
    auto* ui = engine::Engine::Current().FindService<engine::UiEventSystem>();
    return ui && ui->Pointer().rawPressTarget;
}

// True in the frame in which the touch that carries the block ends.
bool TouchEnded() {
    return engine::Input::PointerReleased() || (engine::Input::IsMobile() && engine::Input::TouchCount() == 0);
}

}  // namespace

void Builder::Start() {
    if (engine::LayerMask::NameToLayer(kInputLayer) < 0)
        engine::Log::Error("Builder: no physics layer is named \"Input\"; name it in the physics layer settings, "
                           "or no block can be built or picked up.");
    auto& press = engine::GestureSystem::Instance().Add(std::make_unique<engine::LongPressGestureRecognizer>(), this);
    press.StateUpdated().AddListener(
        engine::Delegate<void(engine::GestureRecognizer&)>::Method<&Builder::OnLongPressUpdated>(this));
}

void Builder::Update() {
    if (target) TargetBuildingState();
}

void Builder::StartBuild(BuildableItem& blockTemplate) {
    BuildableItem& clone = engine::Instantiate(blockTemplate);
    target = &clone;
    clone.SetOriginal(&blockTemplate);
    clone.SetPositionInBlock(blockTemplate.PositionInBlock());
}

BuildableItem& Builder::BuildOn(BuildableItem& blockTemplate, SnapPoint& at) {
    BuildableItem& clone = engine::Instantiate(blockTemplate);
    clone.SetOriginal(&blockTemplate);
    clone.SetPositionInBlock(blockTemplate.PositionInBlock());
    glm::vec3 position = at.GetTransform().Position() - clone.PositionInBlock();
    position.y = 0.0f;
    clone.GetTransform().SetPosition(position);
    BuildTarget(clone, at);
    return clone;
}

void Builder::OnLongPressUpdated(engine::GestureRecognizer& gesture) {
    if (!IsActiveAndEnabled() || target || gesture.State() != engine::GestureState::Executing) return;
    if (PressIsOnInterface()) return;
    glm::vec3 hitPoint;
    engine::Transform* picked = PickInput(gesture.FocusPoint(), hitPoint);
    if (!picked) return;
    BuildableItem* built = picked->GetGameObject().GetComponent<BuildableItem>();
    if (!built) return;
    Deconstruct(*built);
    // The new block in hand jumps to the finger in this frame.
    TargetBuildingState();
}

void Builder::TargetBuildingState() {
    BuildableItem& block = *target;
    engine::Transform& blockTransform = block.GetTransform();
    SnapPoint* candidate = nullptr;

    glm::vec3 hitPoint;
    if (engine::Transform* picked = PickInput(engine::Input::PointerPosition(), hitPoint)) {
        candidate = picked->GetGameObject().GetComponent<SnapPoint>();
        glm::vec3 position = candidate ? picked->Position() - block.PositionInBlock() : hitPoint;
        position.y = 0.0f;
        blockTransform.SetPosition(position);
    }
    candidate_ = candidate;

    if (!TouchEnded()) return;
    target.Reset();
    candidate_.Reset();
    if (!candidate && freeing_) {
        // Let go before its own cell turned free again: it goes back there.
        candidate = freeing_.Get();
        blockTransform.SetPosition(glm::vec3(candidate->GetTransform().Position() - block.PositionInBlock()) *
                                   glm::vec3(1, 0, 1));
        freeing_.Reset();
    }
    if (candidate) {
        BuildTarget(block, *candidate);
        blockDropped_.Invoke(block);
    } else {
        blockMissed_.Invoke(block);
        engine::Destroy(&block.GetGameObject());
    }
}

void Builder::Deconstruct(BuildableItem& built) {
    blockPickedUp_.Invoke(built);
    StartBuild(*built.Original());
    if (built.BuiltPoint()) {
        freeing_ = built.BuiltPoint();
        TurnOnSnapPoint(built.BuiltPoint(), 0.0f);
    }
    engine::Destroy(&built.GetGameObject());
}

int Builder::TakeAllOff() {
    if (target) return 0;
    int taken = 0;
    for (BuildableItem* built : engine::FindObjectsOfType<BuildableItem>()) {
        SnapPoint* point = built->BuiltPoint().Get();
        if (!point || built->GetGameObject().IsDestroyPending()) continue;
        blockReturned_.Invoke(*built);
        blockPickedUp_.Invoke(*built);
        FreeNextFrame(point);
        engine::Destroy(&built->GetGameObject());
        ++taken;
    }
    return taken;
}

engine::Task Builder::FreeNextFrame(engine::Ref<SnapPoint> point) {
    if (!co_await engine::Delay(0, DestroyCancellationToken())) co_return;
    // A point that went with its scene has nothing to free; one built on again meanwhile stays taken.
    if (!point) co_return;
    for (BuildableItem* item : engine::FindObjectsOfType<BuildableItem>())
        if (item->BuiltPoint().Get() == point.Get() && !item->GetGameObject().IsDestroyPending()) co_return;
    point->GetGameObject().SetActive(true);
}

void Builder::BuildTarget(BuildableItem& block, SnapPoint& at) {
    block.SetBuiltPoint(&at);
    at.GetGameObject().SetActive(false);
    CreateInputCollider(block.GetTransform());
    blockBuilt_.Invoke(block);
}

engine::Task Builder::TurnOnSnapPoint(engine::Ref<SnapPoint> point, float time) {
    const int milliseconds = static_cast<int>(time * 1000.0f);
    if (!co_await engine::Delay(milliseconds, DestroyCancellationToken())) co_return;
    // A snap point that went with its scene in the meantime has nothing to
    // free, and one that took its block back is built on again.
    if (!point || freeing_ != point) co_return;
    freeing_.Reset();
    point->GetGameObject().SetActive(true);
}

ColliderLinker& Builder::CreateInputCollider(engine::Transform& forTarget) {
    engine::GameObject& object = engine::GameObject::Create(kInputColliderName);
    object.SetLayer(engine::LayerMask::NameToLayer(kInputLayer));
    // Placed before the collider is added, so that the shape enters the
    // physics world where the block stands (queries see it from now on).
    object.GetTransform().SetParent(&forTarget, true);
    object.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(kInputColliderSize);
    auto& linker = object.AddComponent<ColliderLinker>();
    linker.LinkTo = &forTarget;
    return linker;
}

}  // namespace Core
