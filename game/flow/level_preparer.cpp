#include "game/flow/level_preparer.h"

#include <optional>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/data/instantiate.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/ball/ball.h"
#include "game/ball/skin_wearer.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/flow/loaded_level.h"
#include "game/levels/level_builder.h"
#include "game/ui/bone_attacher.h"
#include "game/ui/view_center.h"

void LevelPreparer::OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase>) {
    const std::vector<Core::BuildableItem*> found = engine::FindObjectsOfType<Core::BuildableItem>();
    std::vector<Puzzle::UnpairedBlock> blocks;
    for (const Core::BuildableItem* item : found) blocks.push_back({item->PreferredPosition, std::nullopt});
    std::vector<Core::BuildableItem*> items;
    for (const Puzzle::PairedBlock& entry : Puzzle::PairBlocksWithCells(blocks)) items.push_back(found[entry.block]);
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

    // The board model reads the blocks where the level put them, before any moves.
    const LevelData* level = LevelBuilder::CurrentLevelData();
    const std::string scene = level ? level->Scene.ScenePath() : std::string();
    loadedLevel_ = ReadLoadedLevel(items, cells, level ? level->Height : 0, LevelBuilder::GetLevelName(scene));
    loadedLevel_.board.scenePath = scene;

    // `items` come in panel order already, so the pairing keeps their order
    // and only numbers the snap points.
    std::vector<Puzzle::UnpairedBlock> blocks;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::optional<float> cellZ;
        if (cells[i]) cellZ = cells[i]->GetTransform().Position().z;
        blocks.push_back({items[i]->PreferredPosition, cellZ});
    }
    std::vector<engine::Ref<Core::SnapPoint>> result;
    for (const Puzzle::PairedBlock& entry : Puzzle::PairBlocksWithCells(blocks)) {
        if (!cells[entry.block]) continue;
        Core::BuildableItem& item = *items[entry.block];
        engine::GameObject& cell = *cells[entry.block];
        const glm::vec3 cellPosition = cell.GetTransform().Position();
        const glm::vec3 centre(cellPosition.x, 0.0f, cellPosition.z);
        item.SetPositionInBlock(centre - item.GetTransform().Position());
        if (auto* marker = item.GetGameObject().GetComponentInChildren<ViewCenter>(true))
            marker->GetTransform().SetPosition(centre);
        if (entry.snapPoint < 0) {
            // A reserve cell only holds its block until the panel takes it: it is not
            // drawn (its collider stays, so framing and every query are as before).
            if (Puzzle::InReserveArea(cellPosition.z))
                for (engine::MeshRenderer* renderer : cell.GetComponentsInChildren<engine::MeshRenderer>(true))
                    renderer->SetEnabled(false);
            continue;
        }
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
