#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/ball/ball.h"
#include "game/ball/ball_types.h"
#include "game/ball/power_select.h"
#include "game/ball/power_slider.h"
#include "game/ball/power_types.h"
#include "game/building/building_types.h"
#include "game/flow/game_root.h"
#include "game/flow/game_types.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/game_ui_types.h"

namespace {

// The game root with the power phase's controller, a ball, the shipped power
// slider (its hint hand inside it) and an empty build panel for the UI root.
constexpr const char* kScene = R"({"objects": [
  {"name": "Game Root", "components": [
    {"type": "GameRoot", "fields": {"powerSelectState": {"ref": "power"}}},
    {"type": "PowerSelect", "id": "power", "fields": {"slider": {"ref": "slider"}, "tutorialHand": {"ref": "slider/Hint Hand"}}}]},
  {"name": "Ball", "transform": {"localPosition": [0, 0.5, 0]},
   "components": [{"type": "CharacterController", "id": "controller"},
                  {"type": "Ball", "fields": {"controller": {"ref": "controller"}}}]},
  {"name": "UI Root", "components": [{"type": "UIRoot", "fields": {"buildPanel": {"ref": "panel"}}}]},
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Build Panel", "id": "panel", "transform": {"type": "RectTransform"}, "components": [{"type": "BuildPanel"}]},
    {"prefab": "assets/prefabs/ui/power_slider.prefab", "id": "slider"}]}
]})";

// One play walked to the PowerSelect phase on a given level.
class PowerPhase {
public:
    explicit PowerPhase(int level) {
        engine::StoredSettings::SetBackend(nullptr);
        PlayerData::Instance().SetCurrentLevel(level);
        LevelBuilder::Publish(level, LevelData{}, 1, false);
        world.LoadSceneText("Main", kScene);
        root = &GameRoot::Instance();
        world.Step();  // Start: Loading
        root->Fire(GameTriggers::Loaded);
        root->Fire(GameTriggers::Built);
        powerSlider = engine::FindObjectOfType<PowerSlider>();
        hint = &powerSlider->GetTransform().Find("Hint Hand")->GetGameObject();
        world.Step();  // the slider's Start
    }

    // Presses the fake slider near its top, drags to its middle and lifts the finger.
    void DragHalfAndRelease() {
        const auto& rect = static_cast<const engine::RectTransform&>(engine::FindObjectOfType<engine::Slider>()->GetTransform());
        const engine::Rect area = rect.ScreenRect();
        const float x = area.x + area.width / 2;
        world.Platform().PointerDown({x, area.y + area.height - 1});
        world.Step();
        world.Platform().PointerMove({x, area.y + area.height / 2});
        world.Step();
        world.Platform().PointerUp({x, area.y + area.height / 2});
        world.Step();
    }

    int LineIndex(const std::string& line) {
        auto lines = world.Log().Lines();
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    engine::HeadlessWorld world;
    GameRoot* root = nullptr;
    PowerSlider* powerSlider = nullptr;
    engine::GameObject* hint = nullptr;
};

class PowerSelectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterGameTypes();
        RegisterBallTypes();
        RegisterBuildingTypes();
        RegisterGameUiTypes();
        RegisterPowerTypes();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    }
};

TEST_F(PowerSelectTest, ReleasingTheSliderSetsThePowerLaunchesTheBallAndFiresLaunchBall) {
    struct Case {
        int level;
        bool drag;  // otherwise the finger is lifted where the slider was created
        const char* line;
        float power;
        bool hintOnEntry, hintAtTheEnd;
    };
    for (Case c : {Case{1, true, "SPEED POWER 0.5", 0.5f, true, false}, Case{1, false, "SPEED POWER 0", 0.0f, true, true},
                   Case{2, true, "SPEED POWER 0.5", 0.5f, false, false}}) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + (c.drag ? ", half drag" : ", no movement"));
        PowerPhase play(c.level);
        EXPECT_TRUE(play.powerSlider->GetGameObject().ActiveSelf());
        EXPECT_EQ(play.hint->ActiveSelf(), c.hintOnEntry);
        Ball& ball = *play.root->Ball();
        if (c.drag) {
            play.DragHalfAndRelease();
        } else {
            play.powerSlider->OnPointerUp();
        }
        EXPECT_EQ(play.hint->ActiveSelf(), c.hintAtTheEnd);
        EXPECT_FLOAT_EQ(ball.SpeedMultiplier(), c.power);
        EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::FreeMove);
        EXPECT_EQ(play.root->CurrentState(), GameStates::Game);
        const int launched = play.LineIndex(c.line);
        EXPECT_GE(launched, 0);
        EXPECT_LT(launched, play.LineIndex("SM gameroot; CURRENT STATE Game"));  // the ball moves before Game begins
        EXPECT_FALSE(play.powerSlider->GetGameObject().ActiveSelf());

        // A second release launches nothing.
        play.world.Log().Clear();
        play.powerSlider->OnPointerUp();
        EXPECT_TRUE(play.world.Log().Lines().empty());
    }
}

}  // namespace
