#pragma once
// The Building phase's test fixture, shared by the build-state and play-button tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/data/project.h"
#include "engine/data/type_registry.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_settings.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/build_state.h"
#include "game/building/buildable_item.h"
#include "game/building/builder_tutorial.h"
#include "game/building/building_flow_types.h"
#include "game/building/building_types.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/flow/level_preparer.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/ui_root.h"
#include "statemachine/state_controller.h"

namespace buildtest {

// A Loading controller that only hands the scene's snap points on, as the
// level preparation does; the tests fire Loaded themselves.
class SnapPointHandOver : public engine::Component, public Orvane::StateMachine::IStateController {
    DEFLECT_COMPONENT(SnapPointHandOver)
public:
    bool withSnapPoints = true;
    void OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase>) override {
        if (withSnapPoints)
            for (Core::SnapPoint* point : engine::FindObjectsOfType<Core::SnapPoint>()) made.emplace_back(point);
    }
    std::shared_ptr<Orvane::StateMachine::ExitDataBase> OnExited() override {
        auto data = std::make_shared<LevelPreparer::ExitData>();
        data->SnapPoints = made;
        return data;
    }
    std::vector<engine::Ref<Core::SnapPoint>> made;
};

// The Building phase's company: the game root with the build state, a Builder,
// a build panel of 200 x 200 entries along the bottom of the screen (their
// previews drawn on one stage), the shipped play button (its group made to
// start visible), the tutorial hand, and two blocks on two snap
// points, handed to the game root when Loading is left.
inline constexpr const char* kMainScene = R"({"objects": [
  {"name": "Main Camera", "transform": {"localPosition": [0, 12, -8], "localRotation": [55, 0, 0]},
   "components": [{"type": "Camera", "fields": {"isMain": true}}]},
  {"name": "Game Root", "components": [
    {"type": "GameRoot", "fields": {"levelPreparerState": {"ref": "loader"}, "buildState": {"ref": "build"}}},
    {"type": "SnapPointHandOver", "id": "loader"}, {"type": "BuildState", "id": "build"}]},
  {"name": "Builder", "components": [{"type": "Builder"}]},
  {"name": "Preview Drawer", "id": "drawer", "components": [{"type": "PreviewDrawer", "fields": {"drawerTemplate": {"ref": "stage"}}}],
   "children": [{"name": "Stage", "id": "stage", "active": false, "components": [
     {"type": "DrawerItem", "fields": {"camera": {"ref": "stage/Camera"}}}],
     "children": [{"name": "Camera", "transform": {"localPosition": [0, 6, -6]},
                   "components": [{"type": "Camera", "enabled": false}]}]}]},
  {"name": "Entry Template", "id": "entry", "transform": {"type": "RectTransform", "sizeDelta": [200, 200]},
   "components": [{"type": "RawImage"}, {"type": "BuildItem"}]},
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Build Panel", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
                                          "pivot": [0.5, 0], "sizeDelta": [0, 300]},
     "components": [{"type": "BuildPanel", "fields": {"container": {"ref": "content"}, "itemTemplate": {"ref": "entry"},
                                                       "previewDrawer": {"ref": "drawer"}}}],
     "children": [{"name": "Content", "id": "content", "transform": {"type": "RectTransform", "anchorMin": [0, 0],
                                                                      "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
    {"prefab": "assets/prefabs/ui/play_button.prefab", "overrides": [{"component": "CanvasGroup", "fields": {"alpha": 1}}]},
    {"name": "Tutorial", "transform": {"type": "RectTransform", "sizeDelta": [160, 160]},
     "components": [{"type": "CanvasGroup", "id": "hand", "fields": {"alpha": 0, "blocksRaycasts": false}},
                    {"type": "BuilderTutorial", "fields": {"group": {"ref": "hand"}}}]}]},
  {"name": "UI Root", "components": [{"type": "UIRoot", "fields": {"buildPanel": {"ref": "panel"}}}]},
  {"name": "Block A", "transform": {"localPosition": [-2, 0, 3]}, "components": [{"type": "BuildableItem"}]},
  {"name": "Block B", "transform": {"localPosition": [2, 0, 3]}, "components": [{"type": "BuildableItem"}]},
  {"name": "Snap A", "transform": {"localPosition": [-2, 0.05, 3]}, "components": [{"type": "SnapPoint"}]},
  {"name": "Snap B", "transform": {"localPosition": [2, 0.05, 3]}, "components": [{"type": "SnapPoint"}]}
]})";

template <class T>
T& Named(const std::string& name) {
    for (T* found : engine::FindObjectsOfType<T>())
        if (found->ObjectName() == name) return *found;
    throw engine::Error("no " + std::string(T::kTypeName) + " on '" + name + "' in the test scene");
}

class BuildingPhase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterGameTypes();
        RegisterBuildingTypes();
        RegisterBuildingFlowTypes();
        RegisterGameUiTypes();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        engine::TypeRegistry::RegisterComponent<SnapPointHandOver>();
    }

    // The game's physics layers: the Builder reaches snap points on "Input".
    void SetUp() override { engine::ApplyPhysicsLayerSettings(); }
    void TearDown() override {
        engine::Layers::ResetToDefaults();
        engine::PhysicsSettings::Reset();
    }

    // Loads the scene on `level`, steps into Loading, runs `beforeLoaded` and
    // fires Loaded: Building is entered.
    void EnterBuilding(int level, bool withSnapPoints = true, const std::function<void()>& beforeLoaded = {}) {
        engine::StoredSettings::SetBackend(nullptr);
        PlayerData::Instance().SetCurrentLevel(level);
        LevelBuilder::Publish(level, LevelData{}, 1, false);
        std::string text = kMainScene;
        text.replace(text.find(R"("type": "BuildPanel")"), 0, R"("id": "panel", )");
        world.LoadSceneText("Main", text);
        root = &GameRoot::Instance();
        panel = UIRoot::Instance().BuildPanel().Get();
        snapA = &Named<Core::SnapPoint>("Snap A");
        snapB = &Named<Core::SnapPoint>("Snap B");
        Named<Core::BuildableItem>("Block B").SetPreferredSnapPoint(snapB);
        engine::FindObjectOfType<SnapPointHandOver>()->withSnapPoints = withSnapPoints;
        panel->Init({&Named<Core::BuildableItem>("Block A"), &Named<Core::BuildableItem>("Block B")});
        world.Step();  // Start: Loading
        if (beforeLoaded) beforeLoaded();
        root->Fire(GameTriggers::Loaded);
        ASSERT_EQ(root->CurrentState(), GameStates::Building);
    }

    // What the Builder does to a snap point when it builds on it, and when the block is picked up again.
    static void Build(Core::SnapPoint* point) { point->GetGameObject().SetActive(false); }
    static void PickUp(Core::SnapPoint* point) { point->GetGameObject().SetActive(true); }

    bool HandShown() const {
        return BuilderTutorial::Instance().Demonstration().IsActive() || Named<engine::CanvasGroup>("Tutorial").Alpha() > 0;
    }

    // Presses and releases the first panel entry, a frame each.
    void PressEntry() {
        world.Step();  // the entries are laid out
        glm::vec2 centre = static_cast<engine::RectTransform&>(panel->Items().front()->GetTransform()).ScreenRect().Center();
        world.Platform().PointerDown(centre);
        world.Step();
        world.Platform().PointerUp(centre);
        world.Step();
    }

    engine::HeadlessWorld world;
    GameRoot* root = nullptr;
    UI::BuildPanel* panel = nullptr;
    Core::SnapPoint* snapA = nullptr;
    Core::SnapPoint* snapB = nullptr;
};

}  // namespace buildtest
