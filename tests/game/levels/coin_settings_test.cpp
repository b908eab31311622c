#include <gtest/gtest.h>

#include <climits>

#include "game/levels/coin_settings.h"

namespace {

TEST(CoinSettingsTest, AWinEarnsTheBaseTheFirstTryBonusAndItsLevelsBonus) {
    CoinSettings s;
    s.BaseReward = 10;
    s.FirstTryBonus = 5;
    s.LevelBonuses = {{11, 5}, {26, 10}};
    struct Case {
        int level;
        bool firstTry;
        int reward;
    };
    const Case cases[] = {
        {1, false, 10}, {1, true, 15}, {10, true, 15}, {11, false, 15}, {25, true, 20}, {26, true, 25}, {900, false, 20},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Reward(c.level, c.firstTry), c.reward) << c.level << " " << c.firstTry;

    // A damaged asset never makes a win cost coins, nor overflow.
    s.BaseReward = -50;
    s.LevelBonuses = {{1, -7}};
    EXPECT_EQ(s.Reward(3, false), 0);
    s.BaseReward = INT_MAX;
    EXPECT_EQ(s.Reward(3, true), INT_MAX);
}

}  // namespace
