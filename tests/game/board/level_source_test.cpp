// Level sources: what a source makes is what the board model reads back, and
// a bad source says where and what is wrong.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/board/level_reader.h"
#include "game/board/level_source.h"

namespace {

using namespace Puzzle;

const char* kSource = R"(# a comment
location Harbour
limit 5
camera 30
board
  g^  _   h
  T>  .   Q^
  o^  m/  .
reserve R S>
)";

TEST(LevelSource, TheSceneItMakesReadsBackAsTheBoardItDraws) {
    const LevelSource source = ParseLevelSource("Level_12", kSource);
    EXPECT_EQ(ScenePath(source), "assets/levels/Level_12.scene");
    EXPECT_EQ(LocationPath(source), "assets/locations/Harbour.scene");
    const std::string scene = WriteLevelScene(source);
    const ProjectFileReader read = [&scene](const std::string& path) -> std::optional<std::string> {
        if (path == "assets/levels/Level_12.scene") return scene;
        std::ifstream in(std::string(DEFLECT_SOURCE_DIR) + "/" + path);
        std::ostringstream text;
        text << in.rdbuf();
        return in ? std::optional<std::string>(text.str()) : std::nullopt;
    };
    const LevelReading reading = ReadLevel(read, ScenePath(source), source.limit, source.name);
    // The S tube in the reserve has no room beside these snap points: the only faults.
    ASSERT_TRUE(reading.fileFaults.empty()) << FaultMessage(reading);
    for (const std::string& fault : reading.faults) EXPECT_EQ(fault.rfind("the snap point on ", 0), 0u) << fault;
    ASSERT_TRUE(reading.unreadable.empty()) << reading.unreadable.front();
    const Board& board = reading.board;
    EXPECT_EQ(board.ball, (Cell{0, 0}));
    EXPECT_EQ(board.cells.size(), 8u + 2u) << "the gap has no cell; the reserve has one per block";
    EXPECT_FALSE(board.cells.count({1, 2}));
    EXPECT_EQ(board.fixed.at({2, 2}).kind, BlockKind::Hole);
    EXPECT_EQ(board.fixed.at({1, 0}).kind, BlockKind::FlatReflector);
    EXPECT_EQ(board.fixed.at({1, 0}).heading, Heading::East) << "'/' is the mirror turned a quarter";
    // A hole at both ends of each row and column: 3 rows and 3 columns.
    int gutter = 0;
    for (const auto& [cell, block] : board.fixed) gutter += block.name.rfind("Gutter", 0) == 0;
    EXPECT_EQ(gutter, 12);
    // The panel groups kinds: turns, quarter tubes, S tubes, reflectors.
    ASSERT_EQ(board.panel.size(), 4u);
    EXPECT_EQ(board.panel[0].kind, BlockKind::Turn);
    EXPECT_EQ(board.panel[0].heading, Heading::East);
    EXPECT_EQ(board.panel[1].tube, (TubeShape{{0, 0}, Heading::East}));
    EXPECT_EQ(board.panel[2].tube, (TubeShape{{1, 0}, Heading::North}));
    EXPECT_EQ(board.panel[3].kind, BlockKind::Reflector);
    EXPECT_EQ(board.preferred, (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(board.snapPoints, (std::vector<Cell>{{0, 1}, {2, 1}}));

    const std::string catalogue = WriteCatalogue({source});
    EXPECT_NE(catalogue.find(R"("Height":5)"), std::string::npos) << catalogue;
    EXPECT_NE(catalogue.find(R"("overrideCameraY":true,"CameraY":30.0)"), std::string::npos) << catalogue;
}

TEST(LevelSource, ABadSourceSaysWhereAndWhat) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"location Meadow\nlimit 4\nboard\n  o^ x .\n", "Level_3:4: unknown cell 'x'"},
        {"location Meadow\nlimit 4\nboard\n  g . .\n  o^ .\n", "Level_3:5: every row needs 3 cells"},
        {"location Meadow\nlimit 4\nboard\n  T .\n", "Level_3:4: 'T' needs a heading: ^ > v <"},
        {"location Meadow\nlimit 4\nboard\n  m| .\n", "Level_3:4: a mirror is 'm/' or 'm\\', not 'm|'"},
        {"location Meadow\nlimit 4\nboard\n  o^ .\nreserve t>\n", "Level_3:5: a reserve block is one the player places"},
        {"location Meadow\nboard\n  o^ g\n", "Level_3: no exit limit"},
        {"limit 3\nboard\n  o^ g\n", "Level_3: no location"},
        {"location Meadow\nlimit 3\nwidth 3\n", "Level_3:3: expected location, limit, camera, board, reserve or ways several"},
        {"location Meadow\nlimit 3\nways many\n", "Level_3:3: expected location"},
    };
    EXPECT_TRUE(ParseLevelSource("Level_3", "location Meadow\nlimit 3\nways several\nboard\n  o^ g\n").severalWays);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseLevelSource("Level_3", c.text);
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
