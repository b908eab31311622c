// Replay codes over the whole game: a won play's code, and every shipped
// level's designed board as a code, replay to a win, the same way on every
// run; damaged codes and codes of another level are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/flow/board_layout.h"
#include "game/flow/game_root.h"
#include "game/flow/level_solutions.h"
#include "game/flow/replay_capture.h"
#include "game/flow/replay_code.h"
#include "game/levels/game_settings.h"
#include "game/levels/player_data.h"
#include "game/ui/replay_code_label.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/e2e/headless_options.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

// The outcome of one replay. A refused code leaves the line empty, and -1 stands until a run has
// returned its own exit code.
struct ReplayRun {
    int exit = -1;
    std::string line;  // "Replay of level ..."
    std::vector<std::string> errors;
};

// Passes the code through the command-line parser, so a damaged one throws from here before any
// game exists, while a code for another board comes back as a failed run with its error lines.
ReplayRun Replay(const std::string& code) {
    engine::ScopedLogCapture log;
    AppOptions o = ParseAppOptions({"--headless", "--replay", code, "--max-seconds", "120"});
    ReplayRun run;
    GameApp app(o);
    run.exit = app.Run();
    // Should several lines match, the last one is kept.
    for (const std::string& line : log->Lines())
        if (line.rfind("Replay of level ", 0) == 0) run.line = line;
    run.errors = log->Lines(engine::LogLevel::Error);
    return run;
}

// The board each shipped level is designed with: a throw-away game started
// at the level, waiting in Building.
struct Designed {
    ReplayCode code;
    // Stays false when the game never reached Building, or when a snap point is left that no entry
    // prefers.
    bool ok = false;
    // The solver's winning boards of the level.
    std::vector<Solution> solutions;
};

Designed DesignedBoard(int levelIndex) {
    storage_test::TempFolder data;
    {
        engine::SqliteSettingsBackend store(data / engine::SqliteSettingsBackend::kFileName);
        store.Set("Level", levelIndex + 1);
    }
    AppOptions o = e2e::HeadlessOptions(data.Path());
    GameApp app(o);
    Designed d;
    if (!Finger(app).WaitFor(GameStates::Building)) return d;
    const BoardLayout layout = BoardLayout::Current();
    d.code.levelIndex = levelIndex;
    d.code.fingerprint = layout.Fingerprint(CurrentLevelName());
    d.code.entries.assign(layout.SnapPoints().size(), -1);
    for (std::size_t entry = 0; entry < layout.Templates().size(); ++entry) {
        const int point = layout.SnapPointIndex(layout.Templates()[entry]->PreferredSnapPoint().Get());
        if (point >= 0) d.code.entries[static_cast<std::size_t>(point)] = static_cast<int>(entry);
    }
    d.ok = std::count(d.code.entries.begin(), d.code.entries.end(), -1) == 0;
    d.solutions = LevelSolutions(layout);
    return d;
}

// Making the game is enough to load the settings, so no frame is run.
int CatalogueSize() {
    storage_test::TempFolder data;
    AppOptions o;
    o.headless = true;
    o.dataDir = data.Path().string();
    GameApp app(o);
    return GameSettings::Instance()->LevelsSettings->Count();
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
// Clang answers __has_feature. The test is nested because a compiler without it could not parse
// the call, even behind a defined() in the same condition.
#define DEFLECT_UNDER_SANITIZERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro. Should both branches apply, the two
// definitions are identical, which the preprocessor accepts.
#define DEFLECT_UNDER_SANITIZERS 1
#endif
#ifdef DEFLECT_UNDER_SANITIZERS
// A constant instead of further #ifdefs, so both ways through the test are compiled in every
// build.
constexpr bool kUnderSanitizers = true;
#else
constexpr bool kUnderSanitizers = false;
#endif

class Replays : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }
};

// Replays `code` at the first power of a few that wins; the winning run, or the last.
ReplayRun WinningRun(ReplayCode& code, std::string& text) {
    // Both parameters are also results: after the call they hold the last power tried and its
    // text, which on a win is the winning code. Without a win they describe the try at power 0.
    ReplayRun run;
    for (float power : {0.5f, 0.3f, 0.7f, 0.1f, 0.9f, 1.0f, 0.0f}) {
        code.power = power;
        text = code.ToText();
        run = Replay(text);
        if (run.exit == 0) break;
    }
    return run;
}

TEST_F(Replays, EveryShippedLevelsDesignedAndSolvedBoardsAsCodesWinTheSameWayOnEveryRun) {
    const int levels = CatalogueSize();
    // Without this an empty catalogue would pass, as the loop would have nothing to do.
    ASSERT_GE(levels, 1);
    for (int index = 0; index < levels; ++index) {
        // Under the sanitizers every game started costs many times more: there
        // every fifth level and the last stand for the catalogue, each by its
        // designed board; the release run replays every board of every level.
        if (kUnderSanitizers && index % 5 != 0 && index != levels - 1) continue;
        SCOPED_TRACE("level " + std::to_string(index + 1));
        Designed designed = DesignedBoard(index);
        ASSERT_TRUE(designed.ok) << "a snap point no panel entry prefers";
        // The designed board comes first, and a solved board equal to it is left out, so it is not
        // replayed twice.
        std::vector<Solution> boards{designed.code.entries};
        if (!kUnderSanitizers)
            for (const Solution& solved : designed.solutions)
                if (solved != designed.code.entries) boards.push_back(solved);
        // The designed board does not count here: the solver has to find a winning one by itself,
        // under the sanitizers too.
        EXPECT_GE(designed.solutions.size(), 1u) << "the solver found no winning board";
        for (const Solution& board : boards) {
            // Level and fingerprint stay the same for each board; only the entries, and then the
            // power, change in this copy.
            ReplayCode code = designed.code;
            code.entries = board;
            std::string text;
            const ReplayRun first = WinningRun(code, text);
            // The designed board and every board the solver finds win at some power.
            ASSERT_EQ(first.exit, 0) << "no power wins " << text << "; last: " << first.line;
            EXPECT_EQ(first.line.rfind("Replay of level " + std::to_string(index + 1) + ": won; ball path ", 0), 0u)
                << first.line;
            // Plays the text that won once more. The whole line is compared, ball path included,
            // so a win by another path also fails.
            const ReplayRun again = Replay(text);
            EXPECT_EQ(again.exit, 0);
            EXPECT_EQ(again.line, first.line) << "the same code rolled another way";
            EXPECT_TRUE(first.errors.empty()) << first.errors.front();
        }
    }
}

TEST_F(Replays, AWonPlaysCodeReplaysToTheSameWin) {
    storage_test::TempFolder data;
    std::string code;
    {
        engine::ScopedLogCapture log;
        AppOptions o = e2e::HeadlessOptions(data.Path());
        GameApp app(o);
        Finger finger(app);
        ASSERT_TRUE(finger.WaitFor(GameStates::Building));
        app.Frame();
        for (const auto& entry : UIRoot::Instance().BuildPanel()->Items())
            finger.Drag(Finger::OnScreen(*entry), Finger::OnScreen(*entry->BlockTemplate()->PreferredSnapPoint()));
        ASSERT_TRUE(finger.WaitFor(GameStates::PowerSelect, 60));
        const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
        finger.Drag(slider, slider + glm::vec2(0, 40));
        ASSERT_TRUE(finger.WaitFor(GameStates::Finish));
        ASSERT_TRUE(log->Contains("result: win;"));
        for (const std::string& line : log->Lines())
            if (line.rfind("Replay code: ", 0) == 0) code = line.substr(13);
        ASSERT_FALSE(code.empty()) << "a win shows its replay code";
        app.Frame();
        const auto* label = engine::FindObjectOfType<UI::ReplayCodeLabel>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetGameObject().GetComponent<engine::Text>()->GetText(),
                  std::string(UI::ReplayCodeLabel::kCaption) + "\n" + code);
        EXPECT_EQ(GameRoot::Instance().ReplayCode(), code);
    }
    const ReplayRun run = Replay(code);
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.line.rfind("Replay of level 1: won;", 0), 0u) << run.line;
}

TEST_F(Replays, ADamagedCodeOrOneOfAnotherLevelIsRefusedWithAClearMessage) {
    Designed designed = DesignedBoard(0);
    ASSERT_TRUE(designed.ok);
    // DesignedBoard fills in the level, fingerprint and entries but no power.
    designed.code.power = 0.5f;
    const std::string good = designed.code.ToText();

    // Damaged: refused on the command line, before anything starts.
    std::string typo = good;
    // Whatever the first character is, it changes: an A becomes a B, anything else an A.
    typo[0] = typo[0] == 'A' ? 'B' : 'A';
    // One character changed, two missing, one too many.
    for (const std::string& bad : {typo, good.substr(0, good.size() - 2), good + "Q"}) {
        try {
            ParseAppOptions({"--headless", "--replay", bad});
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const engine::Error& e) {
            EXPECT_NE(std::string(e.what()).find("The replay code '" + bad + "' is damaged"), std::string::npos) << e.what();
        }
    }

    // A level this game does not have: refused at start-up.
    ReplayCode missing = designed.code;
    // The index is zero-based, so this is level kMaxLevels. The code itself is well formed; the
    // message check below tells this refusal from that of a damaged code.
    missing.levelIndex = ReplayCode::kMaxLevels - 1;
    try {
        GameApp app(ParseAppOptions({"--headless", "--replay", missing.ToText()}));
        ADD_FAILURE() << "started a replay of level " << ReplayCode::kMaxLevels;
    } catch (const engine::Error& e) {
        EXPECT_NE(std::string(e.what()).find("which this game does not have"), std::string::npos) << e.what();
    }

    // Made on another level (or this level before it changed): refused when its board is built.
    ReplayCode other = designed.code;
    // Flipping the lowest bit always gives another fingerprint. The text is made afterwards, so
    // the code is intact and only its board is wrong.
    other.fingerprint ^= 0x1u;
    ReplayCode fewer = designed.code;
    // Leaves one entry fewer than the level has snap points, with the fingerprint unchanged.
    fewer.entries.pop_back();
    for (const ReplayCode& wrong : {other, fewer}) {
        const ReplayRun run = Replay(wrong.ToText());
        EXPECT_NE(run.exit, 0);
        // Fatal, because the next check reads errors[0]; it also holds the refusal to a single
        // error line.
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_NE(run.errors[0].find("is for another level: level 1 of this game is not the level it was made on"),
                  std::string::npos)
            << run.errors[0];
        EXPECT_TRUE(run.line.empty());
    }
}

}  // namespace
