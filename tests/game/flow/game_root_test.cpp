#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/project.h"
#include "engine/data/type_registry.h"
#include "engine/haptics/haptics.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/storage/stored_settings.h"
#include "game/building/build_panel.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"
#include "statemachine/state_controller.h"

namespace {

using Orvane::StateMachine::EnterDataBase;
using Orvane::StateMachine::ExitDataBase;

// A Loading controller that fires Loaded from inside its entry, as the real one does.
class FiringLoader : public engine::Component, public Orvane::StateMachine::IStateController {
    DEFLECT_COMPONENT(FiringLoader)
public:
    void OnEntered(std::shared_ptr<EnterDataBase>) override { GameRoot::Instance().Fire(GameTriggers::Loaded); }
    std::shared_ptr<ExitDataBase> OnExited() override { return nullptr; }
};

class GameRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::StoredSettings::SetBackend(nullptr);
        LevelData level;
        level.Scene.path = "assets/levels/Level_7.scene";
        LevelBuilder::Publish(1, level, 1, false);
    }

    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        engine::TypeRegistry::RegisterComponent<FiringLoader>();
        RegisterGameTypes();
    }

    // The game root (with a Loading controller that fires Loaded, if asked) and
    // what the phase hooks reach through the UI root: a build panel and the
    // shipped result screen.
    GameRoot& MakeRoot(bool withLoader = false) {
        std::string root = withLoader ? R"({"name": "Game Root", "components": [
            {"type": "GameRoot", "fields": {"levelPreparerState": {"ref": "loader"}}},
            {"type": "FiringLoader", "id": "loader"}]})"
                                      : R"({"name": "Game Root", "components": [{"type": "GameRoot"}]})";
        auto& scene = world.LoadSceneText(
            "Main", R"({"objects": [)" + root + R"(, {"prefab": "tests/game/flow/phase_ui.prefab"}]})");
        return *scene.GetRootGameObjects().front()->GetComponent<GameRoot>();
    }

    std::vector<std::string> Lines() { return world.Log().Lines(); }

    engine::HeadlessWorld world;
};

int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

TEST_F(GameRootTest, WalksThePhasesAndCountsTheStart) {
    engine::Haptics::SetActive(false);
    GameRoot& root = MakeRoot();
    EXPECT_EQ(root.CurrentState(), GameStates::Loading);
    world.Step();
    EXPECT_TRUE(engine::Haptics::IsActive());  // switched on at set-up
    auto lines = Lines();
    EXPECT_GE(IndexOf(lines, "State Machine (gameroot Started Loading"), 0);
    EXPECT_EQ(PlayerData::Instance().LevelCount(), 2);
    EXPECT_TRUE(world.Log().Contains("SendEvent: level_start level_number: 1;level_name: Level_7;level_count: 1;"
                                     "level_diff: default;level_loop: 1;level_random: False;level_type: normal;"
                                     "game_mode: classic;"));
    root.Fire(GameTriggers::Loaded);
    EXPECT_GE(IndexOf(Lines(), "LOADING EXIT DATA"), 0);
    const engine::Ref<engine::GameObject> panel = &UIRoot::Instance().BuildPanel()->GetGameObject();
    EXPECT_TRUE(panel->ActiveSelf());
    root.Fire(GameTriggers::Built);
    EXPECT_FALSE(panel->ActiveSelf());  // hidden on leaving Building
    panel->SetActive(true);
    root.Fire(GameTriggers::LaunchBall);
    EXPECT_FALSE(panel->ActiveSelf());  // and again on entering Game
    EXPECT_EQ(root.CurrentState(), GameStates::Game);
    UI::ResultScreen& result = *UIRoot::Instance().ResultScreen();
    EXPECT_FALSE(result.GetGameObject().ActiveSelf());
    root.Fire(GameTriggers::Win);
    root.Fire(GameTriggers::Lose);  // too late: dropped
    EXPECT_EQ(root.CurrentState(), GameStates::Finish);
    ASSERT_TRUE(result.GetGameObject().ActiveSelf());
    ASSERT_TRUE(result.CurrentData().has_value());
    EXPECT_TRUE(result.CurrentData()->IsWin);
    EXPECT_TRUE(result.CurrentData()->NextButtonCallback == engine::Action::Method<&GameRoot::Restart>(&root));
    EXPECT_TRUE(world.Log().Has("gameroot 'Lose' trigger is not configured for 'Finish' state."));
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);
    EXPECT_TRUE(world.Log().Contains("SendEvent: level_finish level_number: 1;level_name: Level_7;level_count: 1;"));
    EXPECT_TRUE(world.Log().Contains("result: win;time: 0;progress: 100;continue: 1;"));
}

TEST_F(GameRootTest, LostPlayKeepsTheLevelAndReportsTheTimeRoundedUp) {
    GameRoot& root = MakeRoot();
    world.Step();
    root.Fire(GameTriggers::Loaded);
    root.Fire(GameTriggers::Built);
    root.Fire(GameTriggers::LaunchBall);
    world.StepSeconds(12.1);
    root.Fire(GameTriggers::Lose);
    EXPECT_FALSE(UIRoot::Instance().ResultScreen()->CurrentData()->IsWin);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);
    EXPECT_TRUE(world.Log().Contains("result: lose;time: 13;progress: 100;continue: 1;"));
}

TEST_F(GameRootTest, NoChosenLevelBuildsNoMachine) {
    LevelBuilder::ClearChoice();
    GameRoot& root = MakeRoot();
    world.Step();
    EXPECT_EQ(root.CurrentState(), GameStates::Loading);
    EXPECT_THROW(root.Fire(GameTriggers::Loaded), engine::NullReferenceError);
    EXPECT_FALSE(world.Log().Contains("State Machine"));
}

TEST_F(GameRootTest, LoadedFiredInsideTheFirstEntryRunsNestedInStart) {
    GameRoot& root = MakeRoot(true);
    world.Step();
    EXPECT_EQ(root.CurrentState(), GameStates::Building);
    auto lines = Lines();
    int started = IndexOf(lines, "State Machine (gameroot Started Loading");
    int exitData = IndexOf(lines, "LOADING EXIT DATA");
    int building = IndexOf(lines, "SM gameroot; CURRENT STATE Building");
    EXPECT_GE(started, 0);
    EXPECT_LT(started, exitData);
    EXPECT_LT(exitData, building);
}

}  // namespace
