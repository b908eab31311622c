// Reading level scenes into the board model, and the faults that make a level
// unplayable. Scenes are small fixtures held in memory; prefabs are the game's.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/board/level_reader.h"
#include "game/board/level_source.h"

namespace {

using namespace Puzzle;

std::string Instance(const std::string& prefab, const std::string& name, int x, int z, int turn = 0,
                     const std::string& extra = "") {
    return R"({"prefab": "assets/prefabs/)" + prefab + R"(", "name": ")" + name +
           R"(", "transform": {"localPosition": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "localRotation": [0, )" + std::to_string(turn) + ", 0]}" + extra + "}";
}
std::string Buildable(int order) {
    return R"(, "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": )" + std::to_string(order) + "}}]";
}
std::string Cell(int x, int z) { return Instance("ground_cell.prefab", "Cell", x, z); }

// A scene of the objects given, inside a group as level scenes keep their cells.
std::string Scene(const std::vector<std::string>& objects) {
    std::string text = R"({"objects": [{"name": "Board", "children": [)" + Cell(0, 0) + "," + Cell(0, 5) + "," +
                       Cell(0, 10) + "," + Cell(5, 10) + "," + Cell(0, -15) + "]}";
    for (const std::string& object : objects) text += ",\n" + object;
    return text + "]}";
}

// Fixture scenes under "fixture/", everything else from the project.
LevelReading Read(const std::string& scene, int limit = 6) {
    const ProjectFileReader read = [&scene](const std::string& path) -> std::optional<std::string> {
        if (path == "fixture/Level_9.scene") return scene;
        std::ifstream in(std::string(DEFLECT_SOURCE_DIR) + "/" + path);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    return ReadLevel(read, "fixture/Level_9.scene", limit, "Level_9");
}

const std::string kBall = Instance("ball.prefab", "Ball", 0, 0);
const std::string kGates = Instance("blocks/gates.prefab", "Gates", 5, 10);

TEST(LevelReader, FollowsTheLevelPreparationOrderAndTheReserveArea) {
    const LevelReading reading = Read(Scene({
        kBall, kGates,
        Instance("blocks/turn.prefab", "Turn Up", 0, 10, 90, Buildable(2)),
        Instance("blocks/flat_reflector.prefab", "Spare Mirror", 0, -15, 0, Buildable(0)),
        Instance("blocks/reflector.prefab", "Reflector", 0, 5, 0, Buildable(1)),
        Instance("blocks/tube_s.prefab", "S Tube", 20, -15, 0, Buildable(3)),
    }));
    // The S tube in the reserve has no room beside these snap points: the only faults.
    ASSERT_TRUE(reading.fileFaults.empty()) << FaultMessage(reading);
    for (const std::string& fault : reading.faults) EXPECT_EQ(fault.rfind("the snap point on ", 0), 0u) << fault;
    ASSERT_TRUE(reading.unreadable.empty()) << reading.unreadable.front();
    const Board& board = reading.board;
    ASSERT_EQ(board.panel.size(), 4u);
    EXPECT_EQ(board.panel[0].name, "Spare Mirror");
    EXPECT_EQ(board.panel[1].kind, BlockKind::Reflector);
    EXPECT_EQ(board.panel[2].heading, Heading::East);
    EXPECT_EQ(board.panel[3].tube, (TubeShape{{1, 0}, Heading::North})) << "read from the prefab's spline";
    EXPECT_EQ(board.preferred, (std::vector<int>{-1, 0, 1, -1})) << "reserve blocks, on a cell or not, get no snap point";
    EXPECT_EQ(board.snapPoints, (std::vector<Puzzle::Cell>{{0, 1}, {0, 2}}));
    EXPECT_EQ(board.fixed.at({1, 2}).kind, BlockKind::Gates);
    EXPECT_EQ(board.ball, (Puzzle::Cell{0, 0}));
    EXPECT_EQ(board.DesignedAssignment(), (std::vector<int>{1, 2}));
}

struct FaultCase {
    const char* what;
    std::vector<std::string> objects;
    int limit;
    const char* message;
};

TEST(LevelReader, EachFaultNamesTheLevelAndWhatIsWrong) {
    const FaultCase cases[] = {
        {"two blocks on one cell",
         {kBall, kGates, Instance("blocks/turn.prefab", "Turn A", 0, 10, 0, Buildable(0)),
          Instance("blocks/turn.prefab", "Turn B", 0, 10, 90, Buildable(1))},
         6, "Level_9: two blocks on one cell (0, 10): Turn A and Turn B"},
        {"a buildable block on a fixed one",
         {kBall, kGates, Instance("blocks/turn.prefab", "Turn", 5, 10, 0, Buildable(0))},
         6, "Level_9: two blocks on one cell (5, 10): Gates and Turn"},
        {"a buildable block on no cell outside the reserve area",
         {kBall, kGates, Instance("blocks/turn.prefab", "Lost Turn", 10, 0, 0, Buildable(0))},
         6, "Level_9: the buildable block Lost Turn at (10, 0) stands on no cell and is not in the reserve area"},
        {"no exit limit", {kBall, kGates}, 0, "Level_9: no exit limit (Height is 0)"},
        {"an unknown prefab", {kBall, kGates, Instance("blocks/teleporter.prefab", "Teleporter", 0, 5)}, 6,
         "Level_9: unknown prefab assets/prefabs/blocks/teleporter.prefab (it cannot be read), named by Teleporter"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelReading reading = Read(Scene(c.objects), c.limit);
        ASSERT_EQ(reading.faults.size() + reading.fileFaults.size(), 1u) << FaultMessage(reading);
        EXPECT_EQ(FaultMessage(reading).rfind(c.message, 0), 0u) << FaultMessage(reading);
    }
    EXPECT_EQ(Read("{not json").fileFaults.size(), 1u);
    const LevelReading prefab = Read(Scene({kBall, Instance("blocks/teleporter.prefab", "Teleporter", 0, 5)}));
    EXPECT_TRUE(prefab.faults.empty()) << "the scene load reports a missing prefab itself";
    EXPECT_EQ(BoardFaultMessage(prefab), "Level_9:");
}

// A level source read back as the game reads its scene.
LevelReading ReadSource(const std::string& board, int limit = 6) {
    return Read(WriteLevelScene(ParseLevelSource("Level_9", "location Meadow\nlimit 6\nboard\n" + board)), limit);
}

TEST(LevelReader, ASnapPointMustTakeEveryPanelEntryWhole) {
    struct SnapCase {
        const char* what;
        const char* board;
        const char* fault;
    };
    const SnapCase cases[] = {
        {"an S tube built over the ball", "g .\nS^ o^\n",
         "the snap point on (0, 0) cannot hold S Tube 1: its body would reach (5, 0), where the ball stands"},
        {"an S tube built over the board's edge", ". g\no> S>\n",
         "the snap point on (5, 0) cannot hold S Tube 1: its body would reach (5, -5), off the board (its edge)"},
        {"an S tube built over a fixed hole", "g . .\nS^ h o^\n",
         "the snap point on (0, 0) cannot hold S Tube 1: its body would reach (5, 0), where Hole 1 stands"},
        {"an S tube built over another snap point", "g . . .\nS^ T^ . o^\n",
         "the snap point on (0, 0) cannot hold S Tube 1: its body would reach (5, 0), on the snap point there"},
        {"a snap point under a fixed tube's body", "g . .\ns^ T^ o^\n",
         "the snap point on (5, 0) lies under the body of S Tube 1 on (0, 0)"},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelReading reading = ReadSource(c.board);
        EXPECT_NE(BoardFaultMessage(reading).find(c.fault), std::string::npos) << BoardFaultMessage(reading);
        EXPECT_EQ(BoardFaultMessage(reading).rfind("Level_9: ", 0), 0u);
    }
    // Any entry on any snap point: a turn next to an S tube's snap point is refused too, once the panel holds the tube.
    EXPECT_NE(BoardFaultMessage(ReadSource("g . . .\nT^ S^ . o^\n")).find("the snap point on (0, 0) cannot hold S Tube"),
              std::string::npos);
    EXPECT_TRUE(ReadSource("g . .\nS^ . o^\n").faults.empty()) << "room for the tube's body";
}

TEST(LevelReader, BoardsTheModelCannotRepresentAreSaidSo) {
    const LevelReading reading = Read(Scene({
        Instance("blocks/turn.prefab", "Slanted Turn", 0, 10, 45, Buildable(0)),
        Instance("blocks/hole.prefab", "Loose Hole", 3, 5),
    }));
    EXPECT_TRUE(reading.faults.empty()) << FaultMessage(reading);
    ASSERT_EQ(reading.unreadable.size(), 3u);
    EXPECT_NE(reading.unreadable[0].find("Slanted Turn is not turned by quarter turns"), std::string::npos);
    EXPECT_NE(reading.unreadable[1].find("Loose Hole"), std::string::npos);
    EXPECT_EQ(reading.unreadable[2], "the level has no ball");
}

}  // namespace
