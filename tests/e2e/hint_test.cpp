// Hints over the whole game: two losses of a level bring the hint button;
// each press shows one block of a winning board on its cell with the hand,
// one more per press, and the hints stop one block short of the whole board.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder_tutorial.h"
#include "game/building/hint_button.h"
#include "game/flow/board_layout.h"
#include "game/flow/game_root.h"
#include "game/flow/hint_planner.h"
#include "game/flow/level_solutions.h"
#include "game/levels/player_data.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/e2e/headless_options.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

class Hints : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

    void Start(int level, int lossesInARow) {
        {
            engine::SqliteSettingsBackend store(data / engine::SqliteSettingsBackend::kFileName);
            store.Set("Level", level);
            store.Set("LoseStrick", lossesInARow);
        }
        AppOptions o = e2e::HeadlessOptions(data.Path());
        app = std::make_unique<GameApp>(o);
        finger = std::make_unique<Finger>(*app);
        ASSERT_TRUE(finger->WaitFor(GameStates::Building));
        Settle();
    }
    // Past the first level's own tutorial start (0.5 s).
    void Settle() {
        for (int i = 0; i < 40; ++i) app->Frame();
    }
    const std::vector<engine::Ref<UI::BuildItem>>& Entries() const { return UIRoot::Instance().BuildPanel()->Items(); }
    void Place(int entry, int snapPoint) {
        finger->Drag(Finger::OnScreen(*Entries()[static_cast<std::size_t>(entry)]),
                     Finger::OnScreen(*GameRoot::Instance().SnapPoints()[static_cast<std::size_t>(snapPoint)]));
    }
    bool Launch() {
        if (!finger->WaitFor(GameStates::PowerSelect, 60)) return false;
        const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
        finger->Drag(slider, slider + glm::vec2(0, 40));
        return finger->WaitFor(GameStates::Finish);
    }
    void Continue() {
        UI::ResultScreen& result = *UIRoot::Instance().ResultScreen();
        finger->Tap(Finger::OnScreen(*result.GetGameObject().GetComponentInChildren<engine::Button>()));
        ASSERT_TRUE(finger->WaitFor(GameStates::Building));
        Settle();
    }
    HintButton& Hint() { return *engine::FindObjectOfType<HintButton>(); }
    // True when `hint` puts a block of one of the level's winning boards on its cell.
    static bool OfAWinningBoard(const Placement& hint) {
        for (const Solution& s : LevelSolutions(BoardLayout::Current()))
            if (s.at(static_cast<std::size_t>(hint.snapPoint)) == hint.entry) return true;
        return false;
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Finger> finger;
};

TEST_F(Hints, TwoLossesBringTheHintItNamesACellOfTheWinningBoardAndAWinPutsItAway) {
    Start(1, 0);
    const Solution designed = DesignedSolution(BoardLayout::Current());
    ASSERT_EQ(designed.size(), 2u);
    for (int loss = 1; loss <= 2; ++loss) {
        EXPECT_FALSE(Hint().IsOffered()) << "before loss " << loss;
        // Each turn on the other's cell: the ball turns too early and falls in the hole.
        Place(designed[1], 0);
        Place(designed[0], 1);
        ASSERT_TRUE(Launch());
        ASSERT_FALSE(UIRoot::Instance().ResultScreen()->CurrentData()->IsWin);
        EXPECT_EQ(PlayerData::Instance().LoseStrick(), loss);
        Continue();
    }
    ASSERT_TRUE(Hint().IsOffered());
    finger->Tap(Finger::OnScreen(Hint()));
    ASSERT_TRUE(Hint().CurrentHint());
    const Placement hint = *Hint().CurrentHint();
    EXPECT_TRUE(OfAWinningBoard(hint)) << hint.snapPoint << ':' << hint.entry;
    EXPECT_TRUE(BuilderTutorial::Instance().Demonstration().IsActive());
    // Two cells: one hint, and the last block is the player's.
    EXPECT_FALSE(Hint().IsOffered());
    finger->Tap(Finger::OnScreen(Hint()));
    EXPECT_EQ(Hint().HintsShown(), 1);

    Place(hint.entry, hint.snapPoint);
    EXPECT_FALSE(Hint().CurrentHint());
    EXPECT_FALSE(BuilderTutorial::Instance().Demonstration().IsActive());
    // The rest of that winning board.
    const int other = 1 - hint.snapPoint;
    for (const Solution& s : LevelSolutions(BoardLayout::Current()))
        if (s[static_cast<std::size_t>(hint.snapPoint)] == hint.entry) {
            Place(s[static_cast<std::size_t>(other)], other);
            break;
        }
    ASSERT_TRUE(Launch());
    EXPECT_TRUE(UIRoot::Instance().ResultScreen()->CurrentData()->IsWin);
    EXPECT_EQ(PlayerData::Instance().LoseStrick(), 0);
    EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
}

TEST_F(Hints, EachPressShowsOneMoreBlockAndTheHintsStopShortOfTheWholeBoard) {
    // The first shipped level with three cells or more.
    int level = 1;
    std::size_t cells = 0;
    for (; level <= 40; ++level) {
        app.reset();
        Start(level, HintButton::kLossesBeforeHint);
        cells = GameRoot::Instance().SnapPoints().size();
        if (cells >= 3) break;
    }
    ASSERT_GE(cells, 3u);
    std::set<int> hinted;
    for (std::size_t press = 1; press < cells; ++press) {
        ASSERT_TRUE(Hint().IsOffered()) << "press " << press;
        finger->Tap(Finger::OnScreen(Hint()));
        const Placement hint = *Hint().CurrentHint();
        EXPECT_TRUE(OfAWinningBoard(hint)) << hint.snapPoint << ':' << hint.entry;
        EXPECT_TRUE(hinted.insert(hint.snapPoint).second) << "cell " << hint.snapPoint << " hinted twice";
        Place(hint.entry, hint.snapPoint);
        EXPECT_FALSE(BuilderTutorial::Instance().Demonstration().IsActive());
    }
    EXPECT_FALSE(Hint().IsOffered());  // the last block is the player's
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);
}

}  // namespace
