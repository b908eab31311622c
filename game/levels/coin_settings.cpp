/*
 * Adds up a win's coins in 64 bits, so that large amounts cannot overflow before the cap at the
 * int maximum.
 */
#include "game/levels/coin_settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int CoinSettings::Reward(int level, bool firstTry) const {
    std::int64_t total = std::max(BaseReward, 0);
    if (firstTry) total += std::max(FirstTryBonus, 0);
    int levelBonus = 0;
    // A later matching row replaces an earlier one; bonuses do not add up.
    for (const CoinLevelBonus& row : LevelBonuses)
        if (row.FromLevel <= level) levelBonus = std::max(row.Bonus, 0);
    total += levelBonus;
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}
