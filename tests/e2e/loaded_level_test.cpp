// The one rule that pairs a level's blocks with their cells, seen from both
// sides over every shipped level: the game's level preparation (snap points
// and panel entries as the player meets them) and the board model the solver
// reads from the level file. The hints' model of the loaded level must be
// that same board.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/solve/catalogue.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "game/board/level_reader.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/board_layout.h"
#include "game/flow/game_root.h"
#include "game/flow/level_preparer.h"
#include "game/levels/player_data.h"
#include "tests/e2e/finger.h"
#include "tests/e2e/headless_options.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

// Boards are compared here as text, so a mismatch prints as two readable descriptions. The two
// Describe functions write a block and a whole board; the test starts one headless game and
// restarts it for each catalogue level. At every stop it reads the level file afresh, checks the
// running layout against that reading index by index, and then compares the reading the game
// itself holds.
std::string Describe(const Puzzle::Block& block) {
    std::ostringstream out;
    out << block.name << " " << Puzzle::ToText(block.kind) << " " << Puzzle::ToText(block.heading);
    // Only a tube has an exit cell and side of its own to compare.
    if (block.kind == Puzzle::BlockKind::Tube)
        out << " to " << Puzzle::ToText(block.tube.exitCell) << " " << Puzzle::ToText(block.tube.exitSide);
    return out.str();
}

// Everything the search reads (the prefab paths only name blocks in messages).
std::string Describe(const Puzzle::Board& board) {
    // Lists are written in their stored order, so the same snap points in another order give a
    // different text.
    std::ostringstream out;
    out << board.name << " limit " << board.exitLimit << "\ncells";
    for (Puzzle::Cell cell : board.cells) out << " " << Puzzle::ToText(cell);
    for (const auto& [cell, block] : board.fixed) out << "\nfixed " << Puzzle::ToText(cell) << " " << Describe(block);
    for (Puzzle::Cell cell : board.snapPoints) out << "\nsnap point " << Puzzle::ToText(cell);
    // The panel and preferred run in parallel: preferred[j] is the index of the snap point that
    // entry j belongs to.
    for (std::size_t j = 0; j < board.panel.size(); ++j)
        out << "\nentry " << Describe(board.panel[j]) << " from " << board.preferred[j];
    if (board.ball) out << "\nball " << Puzzle::ToText(*board.ball) << " " << Puzzle::ToText(board.ballHeading);
    return out.str();
}

TEST(LoadedLevels, TheGameAndTheBoardModelPairEveryShippedLevelsBlocksWithTheSameCells) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    const std::vector<solve::CatalogueLevel> levels = solve::ReadCatalogue(DEFLECT_SOURCE_DIR);
    ASSERT_FALSE(levels.empty());
    storage_test::TempFolder data;
    AppOptions o = e2e::HeadlessOptions(data.Path());
    GameApp app(o);
    e2e::Finger finger(app);
    ASSERT_TRUE(finger.WaitFor(GameStates::Building));

    for (const solve::CatalogueLevel& level : levels) {
        // The next level, through a restart as the result screen's button does it.
        const engine::Ref<GameRoot> before(&GameRoot::Instance());
        // Set before the restart, so that the play loaded next starts on this level.
        PlayerData::Instance().SetCurrentLevel(level.number);
        GameRoot::Instance().Restart();
        // The old root is itself in Building, so waiting for that state at once would succeed on
        // the old play. These frames run until the old root is gone, at most 600 of them.
        for (int i = 0; i < 600 && before; ++i) app.Frame();
        ASSERT_TRUE(finger.WaitFor(GameStates::Building)) << level.name;

        const Puzzle::LevelReading file =
            Puzzle::ReadLevel(std::filesystem::path(DEFLECT_SOURCE_DIR), level.scene, level.exitLimit, level.name);
        const Puzzle::Board& model = file.board;
        const BoardLayout game = BoardLayout::Current();
        // Fatal, because the loop below uses the model's indices on the game's list.
        ASSERT_EQ(game.SnapPoints().size(), model.snapPoints.size()) << level.name;
        for (std::size_t i = 0; i < model.snapPoints.size(); ++i) {
            const glm::vec3 at = game.SnapPoints()[i]->BlockPosition();
            // Cells lie 5 units apart, and rounding absorbs small errors in position: x = 9.98
            // gives 1.996 and so cell 2, where cutting off the fraction would give 1.
            EXPECT_EQ(Puzzle::ToText(Puzzle::Cell{static_cast<int>(std::lround(at.x / 5)), static_cast<int>(std::lround(at.z / 5))}),
                      Puzzle::ToText(model.snapPoints[i]))
                << level.name << ", snap point " << i;
        }
        ASSERT_EQ(game.Templates().size(), model.panel.size()) << level.name;
        for (std::size_t j = 0; j < model.panel.size(); ++j) {
            const Core::BuildableItem& entry = *game.Templates()[j];
            EXPECT_EQ(entry.GetGameObject().Name(), model.panel[j].name) << level.name << ", entry " << j;
            // Compared by index: the loop above has already shown that equal indices mean equal
            // cells.
            EXPECT_EQ(game.SnapPointIndex(entry.PreferredSnapPoint().Get()), model.preferred[j])
                << level.name << ", entry " << j;
        }

        const Puzzle::LevelReading& loaded = engine::FindObjectOfType<LevelPreparer>()->LoadedLevel();
        // Both lists must be empty; the message reads the first unreadable entry only if there is
        // one.
        EXPECT_TRUE(loaded.faults.empty() && loaded.unreadable.empty())
            << level.name << ": " << Puzzle::FaultMessage(loaded) << (loaded.unreadable.empty() ? "" : loaded.unreadable[0]);
        EXPECT_EQ(Describe(loaded.board), Describe(model)) << level.name;
        // Checked apart, since Describe leaves the scene path out.
        EXPECT_EQ(loaded.board.scenePath, level.scene);
    }
}

}  // namespace
