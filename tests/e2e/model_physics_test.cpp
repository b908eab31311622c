// The board model against the game's physics: a few hundred random placements
// over the shipped levels, each followed in the model and played through the
// whole game at a random power. Wherever the model can tell the end, the
// physics must end the same way: same end, same block, same number of exits.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/solve/catalogue.h"
#include "app/solve/level_proof.h"
#include "app/solve/parallel_plays.h"
#include "game/board/board_model.h"
#include "game/board/level_reader.h"

namespace {

constexpr int kPlacements = 300;

TEST(ModelAndPhysics, AgreeOnRandomPlacementsOverTheShippedLevels) {
    const std::vector<solve::CatalogueLevel> levels = solve::ReadCatalogue(DEFLECT_SOURCE_DIR);
    ASSERT_FALSE(levels.empty());
    std::vector<Puzzle::Board> boards;
    for (const solve::CatalogueLevel& level : levels) {
        const Puzzle::LevelReading reading = Puzzle::ReadLevel(DEFLECT_SOURCE_DIR, level.scene, level.exitLimit, level.name);
        ASSERT_TRUE(reading.faults.empty() && reading.fileFaults.empty() && reading.unreadable.empty()) << level.name;
        boards.push_back(reading.board);
    }

    std::mt19937 random(12);
    std::vector<solve::PhysicsPlaySetup> plays;
    std::vector<Puzzle::Outcome> expected;
    std::vector<std::size_t> levelOf;
    for (int i = 0; i < kPlacements; ++i) {
        const std::size_t l = static_cast<std::size_t>(i) % levels.size();
        const Puzzle::Board& board = boards[l];
        std::vector<int> entries(board.panel.size());
        std::iota(entries.begin(), entries.end(), 0);
        std::shuffle(entries.begin(), entries.end(), random);
        entries.resize(board.snapPoints.size());
        solve::PhysicsPlaySetup play;
        play.levelScene = levels[l].scene;
        play.locationScene = levels[l].location;
        play.exitLimit = levels[l].exitLimit;
        play.levelNumber = levels[l].number;
        play.assignment = entries;
        play.power = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        plays.push_back(play);
        expected.push_back(Puzzle::Follow(board, entries));
        levelOf.push_back(l);
    }
    const std::vector<solve::PhysicsResult> results = solve::RunPlays(plays, std::min(4, solve::DefaultJobs()));

    int compared = 0;
    for (std::size_t i = 0; i < plays.size(); ++i) {
        ASSERT_NE(results[i].end, solve::PhysicsEnd::Failed) << results[i].error;
        if (expected[i].end == Puzzle::End::Unknown) continue;
        ++compared;
        EXPECT_EQ(solve::Disagreement(expected[i], results[i]), "")
            << levels[levelOf[i]].name << " with entries on the snap points in order: "
            << ::testing::PrintToString(plays[i].assignment) << " at power " << plays[i].power
            << "; the ball left blocks at " << results[i].path;
    }
    // The model follows most placements; the rest are the physics' alone.
    EXPECT_GT(compared, kPlacements / 2);
}

}  // namespace
