// The stored haptics switch over a whole play: blocks pulse as the ball
// meets them, unless the player has switched haptics off.

#include <gtest/gtest.h>

#include <optional>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/data/project.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptic_backend.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "game/levels/player_data.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

// Pulses that reached the device while autoplay won the first level.
std::size_t PulsesOfAWonLevel(std::optional<int> storedSwitch) {
    storage_test::TempFolder data;
    if (storedSwitch) {
        engine::SqliteSettingsBackend store(data / engine::SqliteSettingsBackend::kFileName);
        store.Set(PlayerData::IS_HAPTICS_KEY, *storedSwitch);
    }
    engine::ScopedLogCapture log;
    AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 1;
    o.dataDir = data.Path().string();
    o.seed = 1;
    o.maxSeconds = 120;
    GameApp app(o);
    engine::Haptics::SetBackend(nullptr);  // a fresh recorder for this run's engine
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(log->Contains("result: win;"));
    return engine::Haptics::Recorder() ? engine::Haptics::Recorder()->Pulses().size() : 0;
}

TEST(HapticsSwitch, SwitchedOffTheBlocksSendNoPulses) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    ASSERT_GT(PulsesOfAWonLevel(std::nullopt), 0u);  // on by default
    EXPECT_GT(PulsesOfAWonLevel(1), 0u);
    EXPECT_EQ(PulsesOfAWonLevel(0), 0u);
}

}  // namespace
