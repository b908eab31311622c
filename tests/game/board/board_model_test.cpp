// The board model's rules, one block at a time, then the ways a follow stops
// short: the exit limit, nothing ahead, a ball off the centre line, a tube over
// another block, and a snap point still waiting for its block.

#include <gtest/gtest.h>

#include <string>

#include "game/board/board.h"
#include "game/board/board_model.h"

namespace {

using namespace Puzzle;

Block Make(BlockKind kind, Heading heading = Heading::North, const std::string& name = "block") {
    Block block;
    block.kind = kind;
    block.heading = heading;
    block.name = name;
    if (kind == BlockKind::Tube) block.tube = {{0, 0}, Heading::East};  // a quarter tube
    return block;
}

Block STube(Heading heading) {
    Block block = Make(BlockKind::Tube, heading, "S tube");
    block.tube = {{1, 0}, Heading::North};
    return block;
}

// A ball at (0, 0) heading North at a block on (0, 2), with a hole two cells
// away on each side of the block: the hole the ball ends in tells where the
// block sent it.
Board Crossing(const Block& block, int limit = 8) {
    Board board;
    board.name = "crossing";
    board.ball = Cell{0, 0};
    board.exitLimit = limit;
    board.fixed[{0, 2}] = block;
    board.fixed[{0, 4}] = Make(BlockKind::Hole, Heading::North, "far hole");
    board.fixed[{2, 2}] = Make(BlockKind::Hole, Heading::North, "right hole");
    board.fixed[{-2, 2}] = Make(BlockKind::Hole, Heading::North, "left hole");
    board.fixed[{0, -2}] = Make(BlockKind::Hole, Heading::North, "near hole");
    return board;
}

struct RuleCase {
    const char* what;
    Block block;
    End end;
    Cell endCell;
    int exits;
};

TEST(BoardModel, EachBlockSendsTheBallWhereItsRuleSays) {
    const RuleCase cases[] = {
        {"a turn sends the ball along its forward", Make(BlockKind::Turn, Heading::East), End::LostInHole, {2, 2}, 1},
        {"a turn facing back sends it back", Make(BlockKind::Turn, Heading::South), End::LostInHole, {0, -2}, 1},
        {"a reflector sends it straight back", Make(BlockKind::Reflector, Heading::East), End::LostInHole, {0, -2}, 1},
        {"an unturned mirror sends a ball heading North to the West", Make(BlockKind::FlatReflector), End::LostInHole, {-2, 2}, 1},
        {"a mirror turned a quarter lies along the other diagonal", Make(BlockKind::FlatReflector, Heading::East),
         End::LostInHole, {2, 2}, 1},
        {"a mirror turned half round lies along the same diagonal", Make(BlockKind::FlatReflector, Heading::South),
         End::LostInHole, {-2, 2}, 1},
        {"a quarter tube entered at its mouth leaves to its right", Make(BlockKind::Tube), End::LostInHole, {2, 2}, 1},
        {"a quarter tube entered at its end turns the ball back out of it", Make(BlockKind::Tube, Heading::East),
         End::LostInHole, {0, -2}, 1},
        {"the gates win", Make(BlockKind::Gates), End::Won, {0, 2}, 0},
        {"a hole loses", Make(BlockKind::Hole), End::LostInHole, {0, 2}, 0},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = Follow(Crossing(c.block), {});
        EXPECT_EQ(out.end, c.end) << out.why;
        ASSERT_TRUE(out.endCell.has_value());
        EXPECT_EQ(*out.endCell, c.endCell);
        EXPECT_EQ(out.exits, c.exits);
    }
}

TEST(BoardModel, AnSTubeCarriesTheBallOneLaneOverAndCoversBothCells) {
    Board board = Crossing(STube(Heading::North));
    board.fixed[{1, 5}] = Make(BlockKind::Gates, Heading::North, "gates");
    Outcome out = Follow(board, {});
    EXPECT_EQ(out.end, End::Won) << out.why;
    EXPECT_EQ(out.endCell, (Cell{1, 5}));

    // A ball rolling up the second lane meets the tube's far cell from below:
    // the tube lets it go off the centre line.
    board.ball = Cell{1, 0};
    out = Follow(board, {});
    EXPECT_EQ(out.end, End::Unknown);
    EXPECT_NE(out.why.find("from its side"), std::string::npos) << out.why;
}

TEST(BoardModel, TheExitLimitEndsTheBallAfterThatManyBlocks) {
    // Two turns facing each other pass the ball back and forth.
    Board board;
    board.ball = Cell{0, 0};
    board.fixed[{0, 1}] = Make(BlockKind::Turn, Heading::East);
    board.fixed[{3, 1}] = Make(BlockKind::Turn, Heading::West);
    for (int limit : {1, 2, 5}) {
        board.exitLimit = limit;
        const Outcome out = Follow(board, {});
        EXPECT_EQ(out.end, End::LostAtLimit);
        EXPECT_EQ(out.exits, limit);
    }
    // The gates reached with exits to spare win; one exit too many loses first.
    Board gates = Crossing(Make(BlockKind::Turn, Heading::East), 2);
    gates.fixed[{2, 2}] = Make(BlockKind::Gates);
    EXPECT_EQ(Follow(gates, {}).end, End::Won);
    gates.exitLimit = 1;
    EXPECT_EQ(Follow(gates, {}).end, End::LostAtLimit);
}

TEST(BoardModel, WhatTheModelCannotFollowIsUnknownAndNothingAheadRollsAway) {
    Board away;
    away.ball = Cell{0, 0};
    away.exitLimit = 8;
    away.fixed[{1, 1}] = Make(BlockKind::Gates);
    EXPECT_EQ(Follow(away, {}).end, End::RollsAway);

    Board mirrorThenReflector = Crossing(Make(BlockKind::FlatReflector, Heading::East));
    mirrorThenReflector.fixed[{2, 2}] = Make(BlockKind::Reflector, Heading::North, "reflector");
    const Outcome offCentre = Follow(mirrorThenReflector, {});
    EXPECT_EQ(offCentre.end, End::Unknown);
    EXPECT_NE(offCentre.why.find("off the centre line"), std::string::npos) << offCentre.why;

    Board mirrorThenTurn = Crossing(Make(BlockKind::FlatReflector, Heading::East));
    mirrorThenTurn.fixed[{2, 2}] = Make(BlockKind::Turn, Heading::North);
    mirrorThenTurn.fixed[{2, 4}] = Make(BlockKind::Gates);
    EXPECT_EQ(Follow(mirrorThenTurn, {}).end, End::Won) << "a turn takes an off-centre ball as any other";

    Board overlap = Crossing(STube(Heading::North));
    overlap.fixed[{1, 2}] = Make(BlockKind::Reflector, Heading::North, "reflector");
    const Outcome covered = Follow(overlap, {});
    EXPECT_EQ(covered.end, End::Unknown);
    EXPECT_NE(covered.why.find("overlaps"), std::string::npos) << covered.why;
}

TEST(BoardModel, AFollowStopsAtTheFirstSnapPointTheBallsWayDependsOn) {
    Board board = Crossing(Make(BlockKind::Turn, Heading::East));
    board.snapPoints = {{1, 4}, {1, 2}};
    board.panel = {Make(BlockKind::Reflector), Make(BlockKind::Turn, Heading::North)};
    board.preferred = {0, 1};
    EXPECT_EQ(Follow(board, {-1, -1}).needsSnapPoint, 1) << "the ball leaves the turn over (1, 2) first";
    EXPECT_EQ(Follow(board, {-1, 1}).needsSnapPoint, 0) << "a turn on (1, 2) sends the ball up to (1, 4)";
    EXPECT_EQ(Follow(board, {0, -1}).needsSnapPoint, 1) << "a block far off the way does not settle it";
    const Outcome full = Follow(board, {0, 1});
    EXPECT_EQ(full.needsSnapPoint, -1);
    EXPECT_EQ(full.end, End::LostAtLimit) << "the reflector on (1, 4) and the turn below it pass the ball to and fro";
}

}  // namespace
