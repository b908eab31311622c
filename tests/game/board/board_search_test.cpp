// The search counts every filling once: any entry on any snap point, entries
// reused; interchangeable blocks are tried once and weighed by how many there
// are, and snap points the ball never depends on multiply a leaf by every way
// of filling them.

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(BoardSearch, CountsEveryFillingOnceAndFindsTheWinningOnes) {
    const Board board = TwoTurns({Make(BlockKind::Turn, Heading::East), Make(BlockKind::Turn, Heading::North),
                                  Make(BlockKind::Reflector), Make(BlockKind::Hole)});
    const SearchResult result = Search(board);
    EXPECT_EQ(result.fillings, 64u);  // 4 entries on 3 snap points, each entry any number of times
    EXPECT_EQ(LeafTotal(result), result.fillings);
    // The two turns where they belong, and any entry on (4, 0).
    EXPECT_EQ(result.won, 4u);
    EXPECT_LT(result.leaves.size(), 64u) << "the snap point off the ball's way is never tried";
    EXPECT_EQ(Follow(board, board.DesignedAssignment()).end, End::Won);
    for (const SearchLeaf& leaf : result.leaves)
        for (const std::vector<int>& whole : Completions(board, leaf.assignment)) {
            EXPECT_EQ(Follow(board, whole).end, leaf.outcome.end) << "a leaf's completion ends as the leaf";
            EXPECT_EQ(Follow(board, whole).met, leaf.outcome.met);
        }
}

TEST(BoardSearch, AnEntryMayStandOnSeveralSnapPoints) {
    // The panel offers one right turn; the only win puts it on both snap
    // points: (0, 2) sends the ball right, (2, 2) sends it on to the gates on (4, 2).
    Board board = TwoTurns({Make(BlockKind::Turn, Heading::East), Make(BlockKind::Reflector)});
    board.snapPoints = {{0, 2}, {2, 2}};
    board.preferred = {0, -1};
    board.fixed.erase({2, 4});
    board.fixed[{4, 2}] = Make(BlockKind::Gates);
    const SearchResult result = Search(board);
    EXPECT_EQ(result.fillings, 4u);
    EXPECT_EQ(LeafTotal(result), 4u);
    EXPECT_EQ(result.won, 1u);
    const auto won = std::find_if(result.leaves.begin(), result.leaves.end(),
                                  [](const SearchLeaf& leaf) { return leaf.outcome.end == End::Won; });
    ASSERT_NE(won, result.leaves.end());
    EXPECT_EQ(won->assignment, (std::vector<int>{0, 0}));
    EXPECT_EQ(won->outcome.met, (std::vector<Cell>{{0, 2}, {2, 2}, {4, 2}}));
}

TEST(BoardSearch, InterchangeableBlocksAreTriedOnceAndCountedEach) {
    const Board board = TwoTurns({Make(BlockKind::Turn, Heading::East), Make(BlockKind::Turn, Heading::East),
                                  Make(BlockKind::Turn, Heading::North)});
    const SearchResult result = Search(board);
    EXPECT_EQ(result.fillings, 27u);
    EXPECT_EQ(LeafTotal(result), 27u);
    EXPECT_EQ(result.won, 6u) << "either right turn on (0, 2), the up turn on (2, 2), anything on (4, 0)";
    EXPECT_EQ(Completions(board, {0, -1, -1}).size(), 9u);
    EXPECT_EQ(Completions(board, {0, -1, -1}, 4).size(), 4u);
}

}  // namespace
