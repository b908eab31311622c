#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/flow/hint_planner.h"

namespace {

TEST(NextHint, FollowsTheSolutionClosestToTheBoardAndNamesItsFirstFreeCell) {
    const std::vector<Solution> two{{0, 1, 2, 3}, {3, 2, 1, 0}};
    struct Case {
        std::vector<Placement> board;
        std::optional<Placement> hint;
    };
    const Case cases[] = {
        {{}, Placement{0, 0}},                          // nothing built: the first solution
        {{{0, 3}}, Placement{1, 2}},                    // agrees with the second
        {{{1, 1}, {3, 0}}, Placement{0, 0}},            // one each: the first wins the tie
        {{{0, 2}, {2, 2}}, Placement{1, 1}},            // wrong everywhere: the first solution's first free cell
        {{{0, 3}, {1, 2}, {2, 1}}, Placement{3, 0}},    // one cell left
        {{{0, 3}, {1, 2}, {2, 1}, {3, 3}}, std::nullopt},  // no free cell
    };
    for (const Case& c : cases) {
        const std::optional<Placement> hint = NextHint(two, c.board, 4);
        ASSERT_EQ(hint.has_value(), c.hint.has_value());
        if (hint) EXPECT_EQ(*hint, *c.hint) << hint->snapPoint << ':' << hint->entry;
    }
    // Solutions of another board size are never followed.
    EXPECT_FALSE(NextHint({{0, 1, 2}}, {}, 4));
    EXPECT_EQ(*NextHint({{0, 1, 2}, {1, 1, 1, 1}}, {}, 4), (Placement{0, 1}));
}

}  // namespace
