#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/random.h"
#include "game/util/random_extensions.h"

namespace {

using Utility::RandomExtensions::GetRandom;
using Table = std::vector<std::pair<std::string, int>>;

// A draw method that always returns `value` and counts its calls.
struct FixedDraw {
    int value;
    int* calls;
    int operator()() const {
        ++*calls;
        return value;
    }
};

std::string PickWith(const Table& table, int draw) {
    int calls = 0;
    std::string picked = GetRandom(table, FixedDraw{draw, &calls});
    EXPECT_EQ(calls, 1);
    return picked;
}

TEST(GetRandom, DrawsFallIntoRunningRangesAndTheRestToTheLastEntry) {
    const Table sixtyForty{{"x", 60}, {"y", 40}};
    const Table zeroLast{{"x", 50}, {"y", 50}, {"z", 0}};
    struct Case {
        const Table* table;
        int draw;
        const char* expected;
    };
    const Case cases[] = {
        {&sixtyForty, 0, "x"},   {&sixtyForty, 59, "x"},  {&sixtyForty, 60, "y"},
        {&sixtyForty, 99, "y"},  {&sixtyForty, 100, "y"}, {&sixtyForty, 150, "y"},
        {&sixtyForty, -1, "y"},  {&zeroLast, 49, "x"},    {&zeroLast, 50, "y"},
        {&zeroLast, 99, "y"},    {&zeroLast, 100, "z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickWith(*c.table, c.draw), c.expected) << "draw " << c.draw;
    }
}

TEST(GetRandom, ZeroOddsInTheMiddleNeverWin) {
    const Table table{{"x", 50}, {"never", 0}, {"y", 50}};
    for (int draw = 0; draw <= 100; ++draw) EXPECT_NE(PickWith(table, draw), "never");
}

TEST(GetRandom, WalksMapsInTheirOwnOrder) {
    const std::map<int, int> table{{3, 30}, {1, 70}};  // walked as 1, 3
    int calls = 0;
    EXPECT_EQ(GetRandom(table, FixedDraw{69, &calls}), 1);
    EXPECT_EQ(GetRandom(table, FixedDraw{70, &calls}), 3);
}

TEST(GetRandom, OddsNotAddingUpTo100RaiseBeforeDrawing) {
    struct Case {
        Table table;
        const char* message;
    };
    const Case cases[] = {
        {{{"x", 99}}, "The sum of odds must be 100. Now is 99"},
        {{}, "The sum of odds must be 100. Now is 0"},
        {{{"x", 150}, {"y", -40}}, "The sum of odds must be 100. Now is 110"},
        // Two int maxima and 102 wrap to 100 in 32 bits; the true sum is reported.
        {{{"a", 2147483647}, {"b", 2147483647}, {"c", 102}},
         "The sum of odds must be 100. Now is 4294967396"},
    };
    for (const Case& c : cases) {
        int calls = 0;
        try {
            GetRandom(c.table, FixedDraw{0, &calls});
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const engine::Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(calls, 0);
    }
}

TEST(GetRandom, NegativeOddsAreAcceptedWhenTheSumIs100) {
    const Table table{{"x", 150}, {"y", -50}};
    EXPECT_EQ(PickWith(table, 149), "x");
    EXPECT_EQ(PickWith(table, 150), "y");
}

TEST(GetRandom, DefaultDrawCoversZeroTo100FromTheSharedSource) {
    engine::Random::InitState(99);
    const Table table{{"x", 99}, {"last", 1}};
    int last = 0;
    const int picks = 10100;
    for (int i = 0; i < picks; ++i) last += GetRandom(table) == "last" ? 1 : 0;
    // The last entry wins draws 99 and 100: 2 in 101, about 200 of 10100.
    EXPECT_GT(last, 140);
    EXPECT_LT(last, 260);

    engine::Random::InitState(5);
    const std::string seeded = GetRandom(Table{{"a", 50}, {"b", 50}});
    engine::Random::InitState(5);
    EXPECT_EQ(seeded, engine::Random::Range(0, 101) < 50 ? "a" : "b");
}

}  // namespace
