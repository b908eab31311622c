#include "game/flow/level_preparer.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/data/instantiate.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/trail_renderer.h"
#include "game/ball/ball.h"
#include "game/ball/skin_wearer.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/bone_attacher.h"
#include "game/ui/view_center.h"

void LevelPreparer::OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase>) {
    std::vector<Core::BuildableItem*> items = engine::FindObjectsOfType<Core::BuildableItem>();
    std::stable_sort(items.begin(), items.end(), [](const Core::BuildableItem* a, const Core::BuildableItem* b) {
        return a->PreferredPosition < b->PreferredPosition;
    });
    resultSnapPoints = PrepareLevelBlocks(items);

    auto* panel = engine::FindObjectOfType<UI::BuildPanel>();
    if (!panel) throw engine::NullReferenceError("The level cannot be prepared: no build panel is loaded.");
    std::vector<engine::Ref<Core::BuildableItem>> refs(items.begin(), items.end());
    panel->Init(refs);

    if (!ballTrail) throw engine::NullReferenceError("The level preparer has no ball trail set.");
    auto& attacher = ballTrail->GetGameObject().AddComponent<BoneAttacher>();
    attacher.Bone = &GameRoot::Instance().Ball()->GetTransform();
    // The trail starts at the ball: moved there at once and emptied, so no
    // ribbon runs from where the trail stood to the ball's start.
    ballTrail->SetPosition(attacher.Bone->Position());
    auto* trail = ballTrail->GetGameObject().GetComponent<engine::TrailRenderer>();
    if (trail) trail->Clear();
    if (const auto& ball = GameRoot::Instance().Ball()) WearChosenSkins(ball->GetGameObject(), trail);

    GameRoot::Instance().Fire(GameTriggers::Loaded);
}

std::shared_ptr<Orvane::StateMachine::ExitDataBase> LevelPreparer::OnExited() {
    auto data = std::make_shared<ExitData>();
    data->SnapPoints = resultSnapPoints;
    return data;
}

std::vector<engine::Ref<Core::SnapPoint>> LevelPreparer::PrepareLevelBlocks(const std::vector<Core::BuildableItem*>& items) {
    // Every block finds its cell before any cell is hidden: a hidden cell
    // leaves the physics queries, and two blocks may stand on one cell.
    const int groundMask = engine::LayerMask::GetMask({"Ground"});
    std::vector<engine::Ref<engine::GameObject>> cells;
    cells.reserve(items.size());
    for (Core::BuildableItem* item : items) {
        engine::RaycastHit hit;
        const glm::vec3 origin = item->GetTransform().Position() + glm::vec3(0, 1, 0);
        const bool found = engine::Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, 2.0f, groundMask);
        cells.emplace_back(found ? &hit.collider->GetGameObject() : nullptr);
    }

    std::vector<engine::Ref<Core::SnapPoint>> result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!cells[i]) continue;
        Core::BuildableItem& item = *items[i];
        engine::GameObject& cell = *cells[i];
        const glm::vec3 cellPosition = cell.GetTransform().Position();
        const glm::vec3 centre(cellPosition.x, 0.0f, cellPosition.z);
        item.SetPositionInBlock(centre - item.GetTransform().Position());
        if (auto* marker = item.GetGameObject().GetComponentInChildren<ViewCenter>(true))
            marker->GetTransform().SetPosition(centre);
        if (centre.z < kReserveAreaZ) continue;
        Core::SnapPoint& snap = CreateSnapPoint(centre + glm::vec3(0, 0.05f, 0));
        snap.Init(cell, centre);
        item.SetPreferredSnapPoint(&snap);
        result.emplace_back(&snap);
    }
    return result;
}

Core::SnapPoint& LevelPreparer::CreateSnapPoint(const glm::vec3& position) {
    if (!snapPointTemplate) throw engine::NullReferenceError("The level preparer has no snap point template set.");
    engine::GameObject& clone =
        engine::Instantiate(snapPointTemplate->GetGameObject(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A clone carries every component of its template.
    return *clone.GetComponent<Core::SnapPoint>();
}

void LevelPreparer::Reflect(engine::FieldVisitor& v) {
    v.Field("snapPointTemplate", snapPointTemplate);
    v.Field("ballTrail", ballTrail);
}
