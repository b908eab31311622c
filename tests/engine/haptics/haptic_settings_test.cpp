#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/data/data_module.h"
#include "engine/data/project.h"
#include "engine/data/type_registry.h"
#include "engine/haptics/haptic_settings.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::HapticType;

TEST(HapticSettings, TheShippedAssetGivesEveryPulseAStrengthAndALength) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    engine::HeadlessWorld world;
    engine::InstallDataLoading();
    engine::TypeRegistry::RegisterAsset<engine::HapticSettings>();
    const auto& settings = engine::Assets::Load<engine::HapticSettings>(engine::HapticSettings::kPath);
    for (int i = 0; i < 9; ++i) {
        engine::HapticPulse p = settings.pulses.Pulse(static_cast<HapticType>(i));
        SCOPED_TRACE(engine::ToString(static_cast<HapticType>(i)));
        EXPECT_GT(p.strength, 0.0f);
        EXPECT_LE(p.strength, 1.0f);
        EXPECT_GT(p.milliseconds, 0);
        EXPECT_LE(p.milliseconds, 1000);
    }
    // Heavier impacts are stronger.
    EXPECT_LT(settings.pulses.Pulse(HapticType::LightImpact).strength, settings.pulses.Pulse(HapticType::HeavyImpact).strength);
    engine::HapticPulse none = settings.pulses.Pulse(HapticType::None);
    EXPECT_EQ(none.milliseconds, 0);
    EXPECT_EQ(none.strength, 0.0f);
}

TEST(HapticSettings, OutOfRangeValuesAreClampedWhenRead) {
    engine::HapticPulses pulses;
    pulses.SetPulse(HapticType::Failure, {3.0f, 5000});
    pulses.SetPulse(HapticType::Warning, {-1.0f, -5});
    EXPECT_EQ(pulses.Pulse(HapticType::Failure).strength, 1.0f);
    EXPECT_EQ(pulses.Pulse(HapticType::Failure).milliseconds, 1000);
    EXPECT_EQ(pulses.Pulse(HapticType::Warning).strength, 0.0f);
    EXPECT_EQ(pulses.Pulse(HapticType::Warning).milliseconds, 0);
}

}  // namespace
