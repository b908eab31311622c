// The search counts every assignment once: interchangeable blocks are tried
// once and weighed by how many there are, and snap points the ball never
// depends on multiply a leaf by every way of filling them.

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "game/board/board_model.h"
#include "game/board/board_search.h"

namespace {

using namespace Puzzle;

Block Make(BlockKind kind, Heading heading = Heading::North) {
    Block block;
    block.kind = kind;
    block.heading = heading;
    block.name = ToText(kind);
    return block;
}

// The first level's shape: turn right on (0, 2), turn up on (2, 2) into the
// gates on (2, 4); a hole on (0, 4); the gutter around. A snap point at
// (4, 0) lies off every way the ball can go.
Board TwoTurns(std::vector<Block> panel) {
    Board board;
    board.name = "two turns";
    board.ball = Cell{0, 0};
    board.exitLimit = 8;
    board.fixed[{2, 4}] = Make(BlockKind::Gates);
    board.fixed[{0, 4}] = Make(BlockKind::Hole);
    for (int z = 0; z <= 4; ++z) {
        board.fixed[{-1, z}] = Make(BlockKind::Hole);
        board.fixed[{5, z}] = Make(BlockKind::Hole);
    }
    for (int x = 0; x <= 4; ++x) {
        board.fixed[{x, -1}] = Make(BlockKind::Hole);
        board.fixed[{x, 5}] = Make(BlockKind::Hole);
    }
    board.snapPoints = {{0, 2}, {2, 2}, {4, 0}};
    board.panel = std::move(panel);
    for (std::size_t i = 0; i < board.panel.size(); ++i) board.preferred.push_back(i < 3 ? static_cast<int>(i) : -1);
    return board;
}

std::uint64_t LeafTotal(const SearchResult& result) {
    return std::accumulate(result.leaves.begin(), result.leaves.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const SearchLeaf& leaf) { return sum + leaf.count; });
}

TEST(BoardSearch, CountsEveryAssignmentOnceAndFindsTheWinningOnes) {
    const Board board = TwoTurns({Make(BlockKind::Turn, Heading::East), Make(BlockKind::Turn, Heading::North),
                                  Make(BlockKind::Reflector), Make(BlockKind::Hole)});
    const SearchResult result = Search(board);
    EXPECT_EQ(result.assignments, 24u);  // 4 blocks on 3 snap points
    EXPECT_EQ(LeafTotal(result), result.assignments);
    // The two turns where they belong, and either spare block on (4, 0).
    EXPECT_EQ(result.won, 2u);
    EXPECT_LT(result.leaves.size(), 24u) << "the snap point off the ball's way is never tried";
    EXPECT_EQ(Follow(board, board.DesignedAssignment()).end, End::Won);
    for (const SearchLeaf& leaf : result.leaves) {
        const std::vector<int> whole = Complete(board, leaf.assignment);
        EXPECT_EQ(std::set<int>(whole.begin(), whole.end()).size(), whole.size()) << "a block used twice";
        EXPECT_EQ(Follow(board, whole).end, leaf.outcome.end) << "a leaf's completion ends as the leaf";
    }
}

TEST(BoardSearch, InterchangeableBlocksAreTriedOnceAndCountedEach) {
    const Board board = TwoTurns({Make(BlockKind::Turn, Heading::East), Make(BlockKind::Turn, Heading::East),
                                  Make(BlockKind::Turn, Heading::North)});
    const SearchResult result = Search(board);
    EXPECT_EQ(result.assignments, 6u);
    EXPECT_EQ(LeafTotal(result), 6u);
    EXPECT_EQ(result.won, 2u) << "either right turn on (0, 2)";
    EXPECT_EQ(Completions(board, {0, -1, -1}).size(), 2u);
}

}  // namespace
