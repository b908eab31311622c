// Whole-game plays: the real executable's start-up, real assets, a real
// settings file, headless, driven through the real input path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/app_options.h"
#include "app/solve/catalogue.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder_tutorial.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

// Complete games are run here on temporary data folders and judged by three things: their log
// lines, the settings they store and the state they reach. Some tests let the autoplayer run a
// number of levels, with small helpers that seed the stored level, collect the log and look up a
// result. The others use a fixture that stops in the first level's Building phase and sends drags
// and taps at screen positions taken from live objects. A game must be closed before another opens
// the same folder.
int StoredInt(const std::filesystem::path& folder, const char* key) {
    engine::SqliteSettingsBackend store(folder / engine::SqliteSettingsBackend::kFileName);
    auto value = store.Find(key);
    // A missing key and a value of another type both give -1, which none of the expected numbers
    // equals, so either one fails the check.
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : -1;
}

// Autoplay is on by default, and callers that steer the game themselves switch it off. The fixed
// seed is what lets two runs be compared line by line.
AppOptions Options(const std::filesystem::path& dataDir, int levels) {
    AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.levels = levels;
    o.dataDir = dataDir.string();
    o.seed = 1;
    o.maxSeconds = 600;
    return o;
}

// The project root is set once, before any test builds a game, while every test gets a data folder
// of its own and so starts from an empty store.
class WholeGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }
    storage_test::TempFolder data;
};

TEST_F(WholeGame, AutoplayWinsTheFirstFiveLevelsAndTheNextRunStartsAtTheSixth) {
    {
        // The scope ends the game before its store is read and before another game opens the same
        // folder, which a running game would refuse. The capture is declared first, so it outlives
        // the game and also hears it shut down.
        engine::ScopedLogCapture log;
        GameApp app(Options(data.Path(), 5));
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.FinishedLevels(), 5);
        EXPECT_TRUE(log->Has("State Machine (gameroot Started Loading"));
        EXPECT_TRUE(log->Has("LOADING EXIT DATA"));
        EXPECT_TRUE(log->Contains("SPEED POWER "));
        EXPECT_TRUE(log->Contains("SendEvent: level_start level_number: 1;level_name: Level_1;level_count: 1;"));
        EXPECT_TRUE(log->Contains("SendEvent: level_finish level_number: 5;level_name: Level_5;level_count: 5;"));
        // Every finish line has to be a win; rfind at position 0 tests whether the line begins
        // with the event's name.
        for (const std::string& line : log->Lines())
            if (line.rfind("SendEvent: level_finish", 0) == 0) EXPECT_NE(line.find("result: win;"), std::string::npos) << line;
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
    }
    // Five wins from level 1 leave the number of the level to play next, 1 + 5 = 6.
    EXPECT_EQ(StoredInt(data.Path(), "Level"), 6);
    EXPECT_EQ(StoredInt(data.Path(), "LevelCount"), 6);

    engine::ScopedLogCapture log;
    GameApp again(Options(data.Path(), 1));
    // A few frames stepped by hand instead of Run: enough to start up, too few to finish a level
    // and move the number on.
    for (int i = 0; i < 3; ++i) again.Frame();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 6);
}

// Has to run before a game opens the folder. The store is closed again on return, and the key is
// the one StoredInt reads after a run.
void StoreLevel(const std::filesystem::path& folder, int level) {
    engine::SqliteSettingsBackend store(folder / engine::SqliteSettingsBackend::kFileName);
    store.Set("Level", level);
}

// Everything one autoplay run of `levels` levels logs, from a store that holds `level`.
std::vector<std::string> AutoplayLog(int level, int levels) {
    // A new folder for each call keeps runs apart, but its path differs from run to run. Lines
    // that contain the path are dropped below, or two equal runs would never compare equal.
    storage_test::TempFolder data;
    StoreLevel(data.Path(), level);
    engine::ScopedLogCapture log;
    GameApp app(Options(data.Path(), levels));
    EXPECT_EQ(app.Run(), 0);
    std::vector<std::string> lines;
    for (const std::string& line : log->Lines())
        if (line.find(data.Path().string()) == std::string::npos) lines.push_back(line);  // names the data folder
    return lines;
}

// The first finish line of the level decides, and a level that never finished counts as not won.
// The semicolon after the number keeps level 1 from matching level 10.
bool Won(const std::vector<std::string>& log, int level) {
    const std::string finish = "SendEvent: level_finish level_number: " + std::to_string(level) + ";";
    for (const std::string& line : log)
        if (line.rfind(finish, 0) == 0) return line.find("result: win;") != std::string::npos;
    return false;
}

// The autoplayer presses a panel entry only once the panel has laid its
// entries out: a run that starts at any level wins it.
TEST_F(WholeGame, AutoplayWinsWhicheverLevelARunStartsAt) {
    const int levels = static_cast<int>(solve::ReadCatalogue(DEFLECT_SOURCE_DIR).size());
    for (int level = 1; level <= levels; ++level) EXPECT_TRUE(Won(AutoplayLog(level, 1), level)) << "level " << level;
}

// The whole catalogue in order, then the second cycle in the random order the
// game made once and stored, each level of it still winnable.
TEST_F(WholeGame, AutoplayWinsTheCatalogueInOrderAndGoesOnIntoTheSecondCycle) {
    const std::vector<solve::CatalogueLevel> catalogue = solve::ReadCatalogue(DEFLECT_SOURCE_DIR);
    const int count = static_cast<int>(catalogue.size());
    constexpr int kIntoCycle = 5;
    // Declared outside the inner scope, so the lines can still be read after the game has closed
    // and released its store.
    engine::ScopedLogCapture log;
    {
        GameApp app(Options(data.Path(), count + kIntoCycle));
        EXPECT_EQ(app.Run(), 0);
    }
    for (int level = 1; level <= count + kIntoCycle; ++level) EXPECT_TRUE(Won(log->Lines(), level)) << "level " << level;
    engine::SqliteSettingsBackend store(data.Path() / engine::SqliteSettingsBackend::kFileName);
    const auto order = store.Find("random_levels");
    ASSERT_TRUE(order && std::holds_alternative<std::string>(*order));
    // The stored order is a list of catalogue indices from 0, separated by commas. With three
    // levels, "2,0,1" would start the second cycle on the catalogue's third level.
    std::vector<int> entries;
    std::stringstream text(std::get<std::string>(*order));
    for (std::string part; std::getline(text, part, ',');) entries.push_back(std::stoi(part));
    // Fatal, because the loop below indexes this list; it needs a catalogue of at least kIntoCycle
    // levels.
    ASSERT_EQ(static_cast<int>(entries.size()), count);
    for (int k = 0; k < kIntoCycle; ++k) {
        // The level number simply runs on while the name comes from the stored order. With 20
        // levels and 7 as the first entry, k = 0 expects level 21 under the name of catalogue[7].
        const std::string start = "SendEvent: level_start level_number: " + std::to_string(count + 1 + k) +
                                  ";level_name: " + catalogue[static_cast<std::size_t>(entries[static_cast<std::size_t>(k)])].name +
                                  ";level_count: " + std::to_string(count + 1 + k) + ";level_diff: default;level_loop: 2;level_random: True;";
        EXPECT_TRUE(log->Contains(start)) << start;
    }
}

TEST_F(WholeGame, TwoAutoplayRunsOnTheSameDataPlayTheSameWay) {
    const std::vector<std::string> first = AutoplayLog(2, 2);
    // Shows that the first run really played levels 2 and 3; two runs that failed alike would also
    // have equal logs.
    EXPECT_TRUE(Won(first, 2));
    EXPECT_TRUE(Won(first, 3));
    EXPECT_EQ(AutoplayLog(2, 2), first);
}

// The game started without the autoplayer, on a new store, in the first
// level's Building phase with its panel laid out.
class FingerPlay : public WholeGame {
protected:
    void SetUp() override {
        // No number of levels to play is asked for, and Run is not called: the tests step the
        // frames themselves through the finger and the app.
        AppOptions options = Options(data.Path(), 0);
        options.autoplay = false;
        app = std::make_unique<GameApp>(options);
        finger = std::make_unique<Finger>(*app);
        // A fatal failure in SetUp makes the test body be skipped, so the bodies can rely on this
        // phase.
        ASSERT_TRUE(finger->WaitFor(GameStates::Building));
        app->Frame();  // the panel lays its entries out
    }

    // Drags a panel entry onto the snap point of `block`'s entry.
    void Place(const UI::BuildItem& entry, const UI::BuildItem& block) {
        // The drop point belongs to the second argument. Passing the same entry twice puts a block
        // on its own cell, passing two entries puts it on the other's.
        finger->Drag(Finger::OnScreen(entry), Finger::OnScreen(*block.BlockTemplate()->PreferredSnapPoint()));
    }

    // Members are destroyed in reverse order: the finger goes before the app it refers to, then
    // the app before the log, and the data folder of the base class last.
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Finger> finger;
};

TEST_F(FingerPlay, SwappedTurnsLoseTheFirstLevelAndItsResultScreenReplaysIt) {
    // Each of the level's two turns goes on the other's cell: the ball turns
    // north too early and runs into the hole.
    auto& panel = *UIRoot::Instance().BuildPanel();
    ASSERT_EQ(panel.Items().size(), 2u);
    // Both entries are taken before the first drag, so the second drag does not depend on what the
    // panel does with an entry once it is placed.
    const engine::Ref<UI::BuildItem> first = panel.Items()[0], second = panel.Items()[1];
    Place(*first, *second);
    Place(*second, *first);
    // Filling the last free snap point is what ends Building; nothing else has to be pressed.
    ASSERT_TRUE(finger->WaitFor(GameStates::PowerSelect, 60));

    const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
    // Dragging the slider and letting go chooses the power and launches the ball, so the wait for
    // Finish needs no more input.
    finger->Drag(slider, slider + glm::vec2(0, 40));
    ASSERT_TRUE(finger->WaitFor(GameStates::Finish));
    EXPECT_TRUE(log->Contains("level_number: 1;level_name: Level_1;level_count: 1;"));
    EXPECT_TRUE(log->Contains("result: lose;"));
    // A loss leaves the level where it was; only the result screen's button leads on, to the same
    // level.
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);

    UI::ResultScreen& result = *UIRoot::Instance().ResultScreen();
    ASSERT_TRUE(result.GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(result.CurrentData().has_value());
    EXPECT_FALSE(result.CurrentData()->IsWin);
    // The reference does not keep the root alive: it turns false when the object is destroyed,
    // which is how the reload is noticed below.
    const engine::Ref<GameRoot> played = engine::FindObjectOfType<GameRoot>();
    finger->Tap(Finger::OnScreen(*result.GetGameObject().GetComponentInChildren<engine::Button>()));
    ASSERT_TRUE(finger->WaitFor(GameStates::Building));
    EXPECT_FALSE(played);  // a new play: the scenes were loaded again
    for (int i = 0; i < 40; ++i) app->Frame();
    EXPECT_TRUE(BuilderTutorial::Instance().Demonstration().IsActive());  // level 1 teaches again
    // The level number is still 1 but the count is 2: it goes up with each play, also when a level
    // is repeated.
    EXPECT_TRUE(log->Contains("SendEvent: level_start level_number: 1;level_name: Level_1;level_count: 2;"));
    EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
}

TEST_F(FingerPlay, ARestartDuringBuildingEndsThatPlayCleanly) {
    // Only one of the level's two entries is placed, so the play is still in Building when it is
    // restarted.
    const engine::Ref<UI::BuildItem> first = UIRoot::Instance().BuildPanel()->Items()[0];
    Place(*first, *first);

    // The main scene unloads mid-phase: the old play's board test must neither
    // outlive it nor reach the next play's game root.
    const engine::Ref<GameRoot> played = engine::FindObjectOfType<GameRoot>();
    played->Restart();
    for (int i = 0; i < 30 && played; ++i) app->Frame();  // the screen closes over it first
    // Must hold before the wait, which the old root could otherwise satisfy, being in Building
    // itself.
    ASSERT_FALSE(played);
    ASSERT_TRUE(finger->WaitFor(GameStates::Building));
    app->Frame();
    // Read again from the new panel, since the earlier entry belonged to the play that was
    // unloaded.
    const engine::Ref<UI::BuildItem> entry = UIRoot::Instance().BuildPanel()->Items()[0];
    Place(*entry, *entry);
    for (int i = 0; i < 30; ++i) app->Frame();
    // One block from each play makes two. If the old placement still counted, the level's two snap
    // points would seem full and the game would leave Building.
    EXPECT_EQ(engine::FindObjectOfType<GameRoot>()->CurrentState(), GameStates::Building);  // one free snap point left
    EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
    EXPECT_FALSE(log->Contains("trigger is not configured"));
}

TEST_F(FingerPlay, ARecordedInputScriptWinsTheFirstLevel) {
    // Where a finger has to go: the two entries, their cells and the power slider.
    auto& panel = *UIRoot::Instance().BuildPanel();
    const engine::Ref<UI::BuildItem> first = panel.Items()[0], second = panel.Items()[1];
    // Positions are noted before anything is dragged, while the entries still lie in the panel.
    // The level is then built by hand because the slider's place is read in PowerSelect.
    const glm::vec2 entries[] = {Finger::OnScreen(*first), Finger::OnScreen(*second)};
    const glm::vec2 cells[] = {Finger::OnScreen(*first->BlockTemplate()->PreferredSnapPoint()),
                               Finger::OnScreen(*second->BlockTemplate()->PreferredSnapPoint())};
    Place(*first, *first);
    Place(*second, *second);
    ASSERT_TRUE(finger->WaitFor(GameStates::PowerSelect, 60));
    const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
    // Closes this game before the replay starts its own. The finger still refers to it and must
    // not be used from here on.
    app.reset();

    std::ostringstream script;
    // Writes one script line, the frame with an f, the action and the position, such as "30f down
    // 100 200".
    auto line = [&](int frame, const char* action, glm::vec2 at) {
        script << frame << "f " << action << ' ' << at.x << ' ' << at.y << '\n';
    };
    for (int i = 0; i < 2; ++i) {
        // The drags begin at frames 30 and 60 and end at 35 and 65, so the first is released well
        // before the second starts.
        const int start = 30 + 30 * i;
        line(start, "down", entries[i]);
        // Four moves at 0.25, 0.5, 0.75 and 1 of the way. The divisor is a float because
        // whole-number division would give 0 until the last step.
        for (int step = 1; step <= 4; ++step) line(start + step, "move", entries[i] + (cells[i] - entries[i]) * (step / 4.0f));
        line(start + 5, "up", cells[i]);
    }
    // Leaves 55 frames after the second drop for the game to reach PowerSelect; a press before
    // that would find no slider to move.
    line(120, "down", slider);
    line(121, "move", slider + glm::vec2(0, 40));
    line(122, "up", slider + glm::vec2(0, 40));
    // A fresh folder, so the replay starts on level 1 with nothing stored by the first game.
    storage_test::TempFolder other;
    const std::filesystem::path file = other / "level_1.input";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game opens it.
    std::ofstream(file) << script.str();

    // Without this, lines from the game played by hand could satisfy the checks on the replay.
    log->Clear();
    AppOptions options = Options(other.Path(), 1);
    // Options turns the autoplayer on; here the win has to come from the script alone.
    options.autoplay = false;
    options.scriptFile = file.string();
    GameApp replay(options);
    EXPECT_EQ(replay.Run(), 0);
    EXPECT_EQ(replay.FinishedLevels(), 1);
    EXPECT_TRUE(log->Contains("SendEvent: level_finish level_number: 1;level_name: Level_1;"));
    EXPECT_TRUE(log->Contains("result: win;"));
}

}  // namespace
