#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/base/log.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/storage/stored_settings.h"
#include "game/levels/player_data.h"

namespace {

using engine::StoredSettings;

class PlayerDataTest : public ::testing::Test {
protected:
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
    void SetUp() override { StoredSettings::SetBackend(nullptr); }
    void TearDown() override { StoredSettings::SetBackend(nullptr); }
    PlayerData& data_ = PlayerData::Instance();
};

TEST_F(PlayerDataTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(data_.CurrentLevel(), 1);
    EXPECT_EQ(data_.LevelCount(), 1);
    EXPECT_TRUE(data_.IsSound());
    EXPECT_EQ(data_.Coins(), 0);
    EXPECT_EQ(data_.LoseStrick(), 0);
    EXPECT_EQ(data_.CurrentSkin(), "");
    EXPECT_FALSE(data_.HaveSkin());
    EXPECT_EQ(data_.UnlockedSkins(), std::vector<std::string>{""});
    EXPECT_FALSE(StoredSettings::HasKey("Level"));  // reading writes nothing
}

TEST_F(PlayerDataTest, EachPropertyLivesInItsOwnKey) {
    data_.SetCurrentLevel(12);
    data_.SetLevelCount(30);
    data_.SetCoins(25);
    data_.SetLoseStrick(3);
    data_.SetCurrentSkin("gold");
    EXPECT_EQ(StoredSettings::GetInt("Level"), 12);
    EXPECT_EQ(StoredSettings::GetInt("LevelCount"), 30);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 25);
    EXPECT_EQ(StoredSettings::GetInt("LoseStrick"), 3);
    EXPECT_EQ(StoredSettings::GetString("CurrentSkin"), "gold");
    EXPECT_TRUE(data_.HaveSkin());

    // No copy is kept: a write straight into the store is what the next read sees.
    StoredSettings::SetInt("Level", 40);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 40);
    EXPECT_EQ(&PlayerData::Instance(), &data_);
}

TEST_F(PlayerDataTest, ADamagedValueReadsAsASafeOneWithOneWarningAndIsRepaired) {
    struct Case {
        const char* key;
        engine::SettingValue stored;
        int (PlayerData::*read)() const;
        int reads;
    };
    const Case cases[] = {
        {"Level", 2147483647, &PlayerData::CurrentLevel, PlayerData::MAX_LEVEL},
        {"Level", -1, &PlayerData::CurrentLevel, 1},
        {"Level", 0, &PlayerData::CurrentLevel, 1},
        {"Level", std::string("seven"), &PlayerData::CurrentLevel, 1},
        {"LevelCount", 2147483647, &PlayerData::LevelCount, PlayerData::MAX_LEVEL_COUNT},
        {"LevelCount", -2147483647 - 1, &PlayerData::LevelCount, 1},
        {"Coins", std::string("lots"), &PlayerData::Coins, 0},
        {"Coins", -5, &PlayerData::Coins, 0},
        {"Coins", 2147483647, &PlayerData::Coins, PlayerData::MAX_COINS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        StoredSettings::Backend().Set(c.key, c.stored);
        engine::ScopedLogCapture log;
        EXPECT_EQ((data_.*c.read)(), c.reads);
        EXPECT_EQ((data_.*c.read)(), c.reads);
        ASSERT_EQ(log->Lines(engine::LogLevel::Warning).size(), 1u);
        EXPECT_NE(log->Lines().front().find(c.key), std::string::npos) << log->Lines().front();
        EXPECT_EQ(StoredSettings::GetInt(c.key, -99), c.reads);
    }

    // A wrong type in a text key, too.
    StoredSettings::SetInt("CurrentSkin", 5);
    EXPECT_EQ(data_.CurrentSkin(), "");
    EXPECT_EQ(StoredSettings::GetString("CurrentSkin", "?"), "");
}

TEST_F(PlayerDataTest, CountersSaturateInsteadOfOverflowing) {
    StoredSettings::SetInt("Level", PlayerData::MAX_LEVEL);
    data_.SetCurrentLevel(data_.CurrentLevel() + 1);  // a win at the top
    EXPECT_EQ(data_.CurrentLevel(), PlayerData::MAX_LEVEL);
    data_.SetLevelCount(2147483647);
    EXPECT_EQ(StoredSettings::GetInt("LevelCount"), PlayerData::MAX_LEVEL_COUNT);
    data_.SetLevelCount(data_.LevelCount() + 1);
    EXPECT_EQ(data_.LevelCount(), PlayerData::MAX_LEVEL_COUNT);

    // The coin balance: a reward at the top stays at the top, spending more than there is stops at 0.
    data_.SetCoins(PlayerData::MAX_COINS - 3);
    EXPECT_EQ(data_.AddCoins(2147483647), PlayerData::MAX_COINS);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), PlayerData::MAX_COINS);
    EXPECT_EQ(data_.AddCoins(-2147483647 - 1), 0);
    data_.SetCoins(-40);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 0);
}

TEST_F(PlayerDataTest, TheSoundSwitchIsOnOnlyForAStoredOne) {
    data_.SetIsSound(false);
    EXPECT_EQ(StoredSettings::GetInt(PlayerData::IS_SOUND_KEY, -1), 0);
    EXPECT_FALSE(data_.IsSound());
    data_.SetIsSound(true);
    EXPECT_EQ(StoredSettings::GetInt(PlayerData::IS_SOUND_KEY, -1), 1);
    EXPECT_TRUE(data_.IsSound());
    for (int stored : {2, -1, 0}) {
        StoredSettings::SetInt("IsSound", stored);
        EXPECT_FALSE(data_.IsSound()) << stored;
    }
}

TEST_F(PlayerDataTest, UnlockingAppendsEvenANameAlreadyThere) {
    data_.UnlockSkin("gold");
    EXPECT_EQ(StoredSettings::GetString(PlayerData::UNLOCKED_SKINS_KEY), ",gold");
    data_.UnlockSkin("gold");
    EXPECT_EQ(StoredSettings::GetString("UnlockedSkins"), ",gold,gold");
    EXPECT_EQ(data_.UnlockedSkins(), (std::vector<std::string>{"", "gold", "gold"}));

    // Names are kept verbatim, so a comma inside one splits it.
    StoredSettings::SetString("UnlockedSkins", "a,,b,");
    EXPECT_EQ(data_.UnlockedSkins(), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST_F(PlayerDataTest, TheLevelWrittenIsWhatTheNextStartUpReads) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/deflect-levels-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path file = std::filesystem::path(pattern) / "settings.db";

    StoredSettings::SetBackend(std::make_unique<engine::SqliteSettingsBackend>(file));
    data_.SetCurrentLevel(7);
    data_.SetIsSound(false);
    // A new run: the file is closed, then opened afresh.
    StoredSettings::SetBackend(nullptr);
    StoredSettings::SetBackend(std::make_unique<engine::SqliteSettingsBackend>(file));
    EXPECT_EQ(data_.CurrentLevel(), 7);
    EXPECT_FALSE(data_.IsSound());

    StoredSettings::SetBackend(nullptr);
    std::filesystem::remove_all(pattern);
}

TEST_F(PlayerDataTest, TheLastGoodCopyNeverTakesLessLevelOrLevelCountUnlessResetOnPurpose) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/deflect-levels-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    StoredSettings::SetBackend(std::make_unique<engine::SqliteSettingsBackend>(std::filesystem::path(pattern) / "settings.db"));
    engine::ScopedLogCapture log;
    data_.SetCurrentLevel(4);
    data_.SetLevelCount(6);
    EXPECT_TRUE(data_.KeepLastGood());
    data_.SetLevelCount(5);
    EXPECT_FALSE(data_.KeepLastGood());
    data_.SetLevelCount(6);
    data_.SetCurrentLevel(1);
    EXPECT_FALSE(data_.KeepLastGood());
    EXPECT_TRUE(data_.KeepLastGood(true));

    StoredSettings::SetBackend(nullptr);
    std::filesystem::remove_all(pattern);
}

}  // namespace
