#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/data/project.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/storage/stored_settings.h"
#include "game/ball/ball.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/flow/level_preparer.h"
#include "game/levels/level_builder.h"
#include "game/ui/bone_attacher.h"
#include "game/ui/go_activator.h"
#include "game/ui/ui_root.h"
#include "game/ui/view_center.h"

namespace {

// The main scene's Loading company (game root, level preparer, ball, trail,
// a working build panel) and a level of ground cells and blocks:
//   "Late"    PreferredPosition 2 on the cell (5, 0, 5), standing 0.5 up and
//             1 unit off the cell's centre, its view-centre marker on a grandchild;
//   "First"   PreferredPosition 0 on the cell (0, 0, 0);
//   "Shared"  PreferredPosition 1 on the same cell as "First";
//   "Edge"    PreferredPosition 3 on the cell (0, 0, -10), the last cell with a snap point;
//   "Reserve" PreferredPosition 4 half a unit off the cell (5, 0, -10.5), in the reserve area;
//   "Floating" PreferredPosition 5 with no cell within 2 units below it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "transform": {"localPosition": [0, 20, -10], "localRotation": [60, 0, 0]},
   "components": [{"type": "Camera", "fields": {"isMain": true}}]},
  {"name": "Game Root", "components": [
    {"type": "GameRoot", "fields": {"levelPreparerState": {"ref": "preparer"}}},
    {"type": "LevelPreparer", "id": "preparer",
     "fields": {"snapPointTemplate": {"asset": "assets/prefabs/snap_point.prefab"}, "ballTrail": {"ref": "trail"}}}]},
  {"name": "Trail", "id": "trail"},
  {"prefab": "assets/prefabs/ball.prefab", "transform": {"localPosition": [0, 0, -20]}},
  {"name": "Preview Drawer", "id": "drawer",
   "components": [{"type": "PreviewDrawer", "fields": {"drawerTemplate": {"asset": "assets/prefabs/preview_drawer_item.prefab"}}}]},
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Build Panel", "transform": {"type": "RectTransform"},
     "components": [{"type": "BuildPanel", "id": "panel", "fields": {"container": {"ref": "content"},
                     "itemTemplate": {"asset": "assets/prefabs/ui/build_item.prefab"}, "previewDrawer": {"ref": "drawer"}}}],
     "children": [{"name": "Content", "id": "content", "transform": {"type": "RectTransform"}}]}]},
  {"name": "UI Root", "components": [{"type": "UIRoot", "fields": {"buildPanel": {"ref": "panel"}}}]},
  {"prefab": "assets/prefabs/ground_cell.prefab", "name": "Cell A", "transform": {"localPosition": [0, 0, 0]}},
  {"prefab": "assets/prefabs/ground_cell.prefab", "name": "Cell B", "transform": {"localPosition": [5, 0, 5]}},
  {"prefab": "assets/prefabs/ground_cell.prefab", "name": "Cell Edge", "transform": {"localPosition": [0, 0, -10]}},
  {"prefab": "assets/prefabs/ground_cell.prefab", "name": "Cell Reserve", "transform": {"localPosition": [5, 0, -10.5]}},
  {"name": "Late", "transform": {"localPosition": [6, 0.5, 5]}, "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": 2}}],
   "children": [{"name": "Body", "transform": {"localPosition": [0, 1, 0]},
                 "children": [{"name": "Marker", "transform": {"localPosition": [0.3, 2, 0.3]}, "components": [{"type": "ViewCenter"}]}]}]},
  {"name": "First", "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": 0}}]},
  {"name": "Shared", "transform": {"localPosition": [1, 0, 1]}, "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": 1}}]},
  {"name": "Edge", "transform": {"localPosition": [0, 0, -10]}, "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": 3}}]},
  {"name": "Reserve", "transform": {"localPosition": [5.5, 0, -10.5]}, "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": 4}}],
   "children": [{"name": "Marker", "transform": {"localPosition": [0, 1, 0]}, "components": [{"type": "ViewCenter"}]}]},
  {"name": "Floating", "transform": {"localPosition": [40, 0, 40]}, "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": 5}}]}
]})";

glm::vec3 Rounded(const glm::vec3& v) { return glm::round(v * 1000.0f) / 1000.0f; }

class LevelPreparerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        RegisterGameTypes();
    }
    void SetUp() override {
        engine::ApplyPhysicsLayerSettings();
        engine::StoredSettings::SetBackend(nullptr);
        LevelBuilder::Publish(2, LevelData{}, 1, false);
        for (engine::GameObject* object : world.LoadSceneText("Main", kScene).GetRootGameObjects())
            objects[object->Name()] = object;
        for (const char* name : {"Late", "First", "Shared", "Edge", "Reserve", "Floating"})
            items.emplace_back(Object(name).GetComponent<Core::BuildableItem>());
        world.Step();  // Start: Loading, prepared in the game root's first entry
    }
    void TearDown() override {
        engine::Layers::ResetToDefaults();
        engine::PhysicsSettings::Reset();
    }

    std::vector<std::string> SnapPointCells() const {
        std::vector<std::string> cells;
        for (const auto& point : GameRoot::Instance().SnapPoints())
            cells.push_back(point->GetGameObject().GetComponent<GOActivator>()->Targets().at(0)->Name());
        return cells;
    }

    // A root object of the scene by name, active or not.
    engine::GameObject& Object(const std::string& name) { return *objects.at(name); }
    glm::vec3 MarkerPosition(const std::string& block) {
        return Object(block).GetComponentInChildren<ViewCenter>(true)->GetTransform().Position();
    }

    engine::HeadlessWorld world;
    std::map<std::string, engine::Ref<engine::GameObject>> objects;
    std::vector<engine::Ref<Core::BuildableItem>> items;
};

TEST_F(LevelPreparerTest, SnapPointsFollowThePreferredOrderAndSkipBlocksWithoutOne) {
    GameRoot& root = GameRoot::Instance();
    EXPECT_EQ(root.CurrentState(), GameStates::Building);  // Loaded, fired inside the entry
    // Two blocks on one cell make two snap points there; the edge of the board
    // still has one; the reserve and the floating block have none.
    EXPECT_EQ(SnapPointCells(), (std::vector<std::string>{"Cell A", "Cell A", "Cell B", "Cell Edge"}));
    EXPECT_EQ(root.SnapPoints()[0]->GetTransform().Position(), glm::vec3(0, 0.05f, 0));
    EXPECT_EQ(root.SnapPoints()[1]->GetTransform().Position(), glm::vec3(0, 0.05f, 0));
    EXPECT_EQ(root.SnapPoints()[2]->BlockPosition(), glm::vec3(5, 0, 5));
    EXPECT_EQ(root.SnapPoints()[3]->GetTransform().Position(), glm::vec3(0, 0.05f, -10));
    EXPECT_EQ(root.SnapPoints()[0]->GetTransform().Parent(), nullptr);

    // The panel offers every block, in the same order.
    std::vector<std::string> entries;
    for (const auto& entry : UIRoot::Instance().BuildPanel()->Items()) entries.push_back(entry->BlockTemplate()->ObjectName());
    EXPECT_EQ(entries, (std::vector<std::string>{"First", "Shared", "Late", "Edge", "Reserve", "Floating"}));

    EXPECT_EQ(items[1]->PreferredSnapPoint(), root.SnapPoints()[0]);
    EXPECT_EQ(items[2]->PreferredSnapPoint(), root.SnapPoints()[1]);
    EXPECT_EQ(items[0]->PreferredSnapPoint(), root.SnapPoints()[2]);
    EXPECT_FALSE(items[4]->PreferredSnapPoint());
    EXPECT_FALSE(items[5]->PreferredSnapPoint());
}

TEST_F(LevelPreparerTest, BlocksLearnTheirOffsetFromTheCellAndTheirMarkerMovesToItsCentre) {
    EXPECT_EQ(Rounded(items[0]->PositionInBlock()), glm::vec3(-1, -0.5f, 0));  // "Late"
    EXPECT_EQ(Rounded(items[2]->PositionInBlock()), glm::vec3(-1, 0, -1));     // "Shared"
    EXPECT_EQ(Rounded(items[4]->PositionInBlock()), glm::vec3(-0.5f, 0, 0));  // "Reserve": no snap point, but an offset
    EXPECT_EQ(items[5]->PositionInBlock(), glm::vec3(0));                      // "Floating"
    // Wherever the marker sits in the block's hierarchy, it went to the cell's
    // centre at height 0 (the panel has since moved the block, marker and all, off the board).
    for (const auto* name : {"Late", "Reserve"})
        EXPECT_EQ(Rounded(MarkerPosition(name) - Object(name).GetTransform().Position()),
                  Rounded(Object(name).GetComponent<Core::BuildableItem>()->PositionInBlock()))
            << name;
}

TEST_F(LevelPreparerTest, CellsUnderSnapPointsHideAReserveCellIsNotDrawnAndTheTrailFollowsTheBall) {
    for (const char* cell : {"Cell A", "Cell B", "Cell Edge"}) EXPECT_FALSE(Object(cell).ActiveSelf()) << cell;
    // The reserve cell stays in the physics (framing measures its collider) but draws nothing.
    EXPECT_TRUE(Object("Cell Reserve").ActiveSelf());
    const auto reserveTiles = Object("Cell Reserve").GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(reserveTiles.empty());
    for (const engine::MeshRenderer* tile : reserveTiles) EXPECT_FALSE(tile->Enabled());

    auto* attacher = Object("Trail").GetComponent<BoneAttacher>();
    ASSERT_NE(attacher, nullptr);
    EXPECT_EQ(attacher->Bone.Get(), &GameRoot::Instance().Ball()->GetTransform());
    world.Step();
    EXPECT_EQ(Object("Trail").GetTransform().Position(), glm::vec3(0, 0, -20));
}

}  // namespace
