#include <gtest/gtest.h>

#include <optional>

#include "engine/core/objects.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptic_backend.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/levels/player_data.h"
#include "game/ui/haptics_switcher.h"
#include "tests/game/ui/switch_world.h"

namespace {

class HapticsSwitch : public gametest::SwitchWorld<HapticsSwitcher> {
protected:
    HapticsSwitch() {
        engine::StoredSettings::SetBackend(nullptr);
        engine::Haptics::SetBackend(nullptr);  // a fresh recorder
    }

    // Asks for one pulse; true when it reached the device.
    static bool Pulse() {
        const std::size_t before = engine::Haptics::Recorder()->Pulses().size();
        engine::Haptics::Play(engine::HapticType::SoftImpact);
        return engine::Haptics::Recorder()->Pulses().size() > before;
    }
};

TEST_F(HapticsSwitch, StartsFromTheStoreWithoutWritingIt) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        engine::StoredSettings::SetBackend(nullptr);
        if (c.stored) engine::StoredSettings::SetInt(PlayerData::IS_HAPTICS_KEY, *c.stored);
        engine::Haptics::SetActive(!c.on);
        engine::Toggle& toggle = MakeSwitch();
        toggle.SetIsOnWithoutNotify(!c.on);
        ui.world.Step();  // the switcher's Start
        EXPECT_EQ(toggle.IsOn(), c.on) << c.stored.value_or(-1);
        EXPECT_EQ(Pulse(), c.on) << c.stored.value_or(-1);
        EXPECT_EQ(engine::StoredSettings::HasKey(PlayerData::IS_HAPTICS_KEY), c.stored.has_value());
        engine::DestroyImmediate(&toggle.GetGameObject());
    }
}

TEST_F(HapticsSwitch, SwitchedOffNoPulseReachesTheDeviceUntilSwitchedOnAgain) {
    engine::Toggle& toggle = MakeSwitch();
    ui.world.Step();
    ASSERT_TRUE(toggle.IsOn());
    ASSERT_TRUE(Pulse());

    Tap();
    EXPECT_EQ(engine::StoredSettings::GetInt(PlayerData::IS_HAPTICS_KEY), 0);
    EXPECT_FALSE(PlayerData::Instance().IsHaptics());
    EXPECT_FALSE(engine::Haptics::Recorder()->Active());
    EXPECT_FALSE(Pulse());
    Tap();
    EXPECT_EQ(engine::StoredSettings::GetInt(PlayerData::IS_HAPTICS_KEY), 1);
    EXPECT_TRUE(Pulse());
}

}  // namespace
