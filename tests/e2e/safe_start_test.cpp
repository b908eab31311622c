// Whole-game start-ups from stores and content that are not what the game
// wrote: each one starts somewhere sane, says what it mended, and goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/random.h"
#include "engine/data/project.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

AppOptions Headless(const std::filesystem::path& dataDir) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.maxSeconds = 60;
    return o;
}

void Store(const std::filesystem::path& folder, const char* key, engine::SettingValue value) {
    engine::SqliteSettingsBackend store(folder / engine::SqliteSettingsBackend::kFileName);
    store.Set(key, std::move(value));
}

std::string StoredText(const std::filesystem::path& folder, const char* key) {
    engine::SqliteSettingsBackend store(folder / engine::SqliteSettingsBackend::kFileName);
    auto value = store.Find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

class SafeStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }
    // Starts the game on `folder` and runs until the level is chosen and loaded.
    static void StartUp(const std::filesystem::path& folder) {
        GameApp app(Headless(folder));
        for (int i = 0; i < 3; ++i) app.Frame();
    }
    engine::ScopedLogCapture log;
};

TEST_F(SafeStart, FreshInstallsWithoutASeedShuffleTheirOwnLevelOrders) {
    // Level 6 opens the second cycle, the first one played in the stored random order.
    std::set<std::string> orders;
    for (int install = 0; install < 4; ++install) {
        storage_test::TempFolder data;
        Store(data.Path(), "Level", 6);
        engine::Random::InitState(42);  // every process starts from the same state
        StartUp(data.Path());
        EXPECT_EQ(LevelBuilder::CurrentLevel(), 6);
        std::string order = StoredText(data.Path(), LevelBuilder::RANDOM_LEVELS_KEY);
        EXPECT_EQ(order.size(), 9u) << order;  // five levels: "a,b,c,d,e"
        orders.insert(order);
    }
    // Four equal orders out of about a hundred would be a fixed seed.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(SafeStart, DamagedStoredLevelsStartASaneLevelWithAWarning) {
    struct Case {
        const char* name;
        engine::SettingValue stored;
        int level;
    };
    const Case cases[] = {
        {"largest int", 2147483647, PlayerData::MAX_LEVEL},
        {"negative", -1, 1},
        {"text", std::string("three"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage_test::TempFolder data;
        Store(data.Path(), "Level", c.stored);
        log->Clear();
        StartUp(data.Path());
        EXPECT_EQ(LevelBuilder::CurrentLevel(), c.level);
        EXPECT_TRUE(log->Contains("The stored value of 'Level' is ")) << c.name;
        EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
    }
}

}  // namespace
