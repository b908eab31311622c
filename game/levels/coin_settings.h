#pragma once
// CoinSettings: what a win earns (assets/settings/coins.asset).
//
//   reward = BaseReward
//          + FirstTryBonus        when the level was won without a loss on it
//          + the bonus of the last LevelBonuses row whose FromLevel is at or
//            below the level's number (rows in rising FromLevel; later levels
//            are the harder ones, so they pay more)
//
// A loss earns nothing. Negative amounts in the asset count as 0.

#include <vector>

#include "game/util/singleton_settings_asset.h"

struct CoinLevelBonus {
    int FromLevel = 1;
    int Bonus = 0;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("FromLevel", FromLevel);
        v.Field("Bonus", Bonus);
    }
};

class CoinSettings : public SingletonSettingsAsset<CoinSettings> {
    DEFLECT_TYPE(CoinSettings)
public:
    int BaseReward = 10;
    int FirstTryBonus = 5;
    std::vector<CoinLevelBonus> LevelBonuses;

    // The coins a win of level `level` (1-based) earns; `firstTry` when the
    // player lost no play of it before this win. Never negative, never
    // beyond the int range.
    int Reward(int level, bool firstTry) const;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("BaseReward", BaseReward);
        v.Field("FirstTryBonus", FirstTryBonus);
        v.Field("LevelBonuses", LevelBonuses);
    }
};
