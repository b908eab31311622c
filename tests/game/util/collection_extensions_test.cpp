#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/util/array_extensions.h"
#include "game/util/list_extensions.h"

namespace {

using Utility::ArrayExtensions::AddExclusive;
using Utility::ArrayExtensions::AddRangeExclusive;
using Utility::ArrayExtensions::Shuffle;
using Utility::ListExtensions::Swap;

TEST(Shuffle, TwoElementsTakeExactlyOneDraw) {
    engine::Random::InitState(7);
    std::vector<int> list{1, 2};
    Shuffle(list);
    const std::uint32_t afterShuffle = engine::Random::NextUInt();

    engine::Random::InitState(7);
    const bool swapped = engine::Random::Range(0, 2) == 0;
    EXPECT_EQ(engine::Random::NextUInt(), afterShuffle);
    EXPECT_EQ(list, swapped ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2}));
}

TEST(Shuffle, ShortListsAreLeftAloneAndDrawNothing) {
    engine::Random::InitState(3);
    const std::uint32_t untouched = engine::Random::NextUInt();
    engine::Random::InitState(3);
    std::vector<int> empty;
    std::vector<int> single{5};
    Shuffle(empty);
    Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{5});
    EXPECT_EQ(engine::Random::NextUInt(), untouched);
}

// Every order of three elements turns up about equally often; an off-by-one in
// the draw range (only cyclic orders, or a biased first position) fails this.
TEST(Shuffle, ReachesEveryOrderAboutEquallyOften) {
    engine::Random::InitState(2024);
    std::map<std::array<char, 3>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::array<char, 3> list{'a', 'b', 'c'};
        Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 850) << std::string(order.begin(), order.end());
        EXPECT_LT(count, 1150) << std::string(order.begin(), order.end());
    }
}

TEST(Shuffle, WorksOnSpansAndKeepsTheElements) {
    engine::Random::InitState(11);
    int values[] = {1, 2, 3, 4, 5, 6, 7, 8};
    Shuffle(std::span<int>(values));
    std::vector<int> sorted(std::begin(values), std::end(values));
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Swap, ExchangesTwoPositionsAndLeavesEqualOnesAlone) {
    std::vector<std::string> list{"a", "b", "c"};
    Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    Swap(list, 1, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));

    std::array<int, 2> fixed{1, 2};
    Swap(fixed, 1, 0);
    EXPECT_EQ(fixed, (std::array<int, 2>{2, 1}));
}

TEST(Swap, PositionOutsideRaisesOutOfRangeAndChangesNothing) {
    std::vector<int> list{1, 2};
    EXPECT_THROW(Swap(list, 0, 2), std::out_of_range);
    EXPECT_THROW(Swap(list, -1, 0), std::out_of_range);
    int raw[] = {1, 2};
    EXPECT_THROW(Swap(std::span<int>(raw), 1, 5), std::out_of_range);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_EQ(raw[0], 1);
}

TEST(AddExclusive, AppendsOnlyWhatIsMissing) {
    std::vector<std::string> list{"a"};
    EXPECT_FALSE(AddExclusive(list, std::string("a")));
    EXPECT_EQ(list, std::vector<std::string>{"a"});
    EXPECT_TRUE(AddExclusive(list, std::string("b")));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(AddRangeExclusive, SkipsDuplicatesInsideAndAlreadyPresent) {
    std::vector<char> list;
    AddRangeExclusive(list, std::vector<char>{'a', 'a', 'b'});
    EXPECT_EQ(list, (std::vector<char>{'a', 'b'}));

    AddRangeExclusive(list, std::array<char, 3>{'b', 'c', 'a'});
    EXPECT_EQ(list, (std::vector<char>{'a', 'b', 'c'}));

    AddRangeExclusive(list, list);
    EXPECT_EQ(list, (std::vector<char>{'a', 'b', 'c'}));
}

}  // namespace
