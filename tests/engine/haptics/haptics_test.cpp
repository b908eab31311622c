#include <gtest/gtest.h>

#include <string>

#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptic_backend.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::HapticType;
using engine::Haptics;

class Block : public engine::Component {
    DEFLECT_COMPONENT(Block)
};

class HapticsTest : public ::testing::Test {
protected:
    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
    Block& block = engine::GameObject::Create("Reflector").AddComponent<Block>();
    engine::HapticOptions blockOptions{false, true, &block, -1};
};

TEST_F(HapticsTest, PulsesReachTheDeviceOnlyWhileSwitchedOn) {
    EXPECT_FALSE(Haptics::IsActive());
    EXPECT_FALSE(Haptics::Play(HapticType::SoftImpact, blockOptions));
    EXPECT_TRUE(Haptics::Recorder()->Pulses().empty());

    Haptics::SetActive(true);
    EXPECT_TRUE(Haptics::Recorder()->Active());
    EXPECT_TRUE(Haptics::Play(HapticType::SoftImpact, blockOptions));
    EXPECT_FALSE(Haptics::Play(HapticType::None, blockOptions));
    EXPECT_TRUE(Haptics::Play(HapticType::Selection));

    const auto& pulses = Haptics::Recorder()->Pulses();
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].type, HapticType::SoftImpact);
    EXPECT_FALSE(pulses[0].options.fallbackToVibration);
    EXPECT_TRUE(pulses[0].options.rumbleController);
    EXPECT_EQ(pulses[0].owner, block.Id());
    EXPECT_EQ(pulses[0].options.controllerId, -1);
    EXPECT_EQ(pulses[1].owner, 0u);
}

TEST_F(HapticsTest, BackendFailuresReachTheCaller) {
    Haptics::SetActive(true);
    Haptics::Recorder()->SetFailure("No haptic device answered.");
    try {
        Haptics::Play(HapticType::SoftImpact, blockOptions);
        FAIL() << "the failure must reach the caller";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "No haptic device answered.");
    }
    EXPECT_EQ(Haptics::Recorder()->FailedCount(), 1);
    Haptics::Recorder()->SetFailure("");
    EXPECT_TRUE(Haptics::Play(HapticType::SoftImpact, blockOptions));
}

TEST(HapticType, StoredNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(HapticType::Selection), 0);
    EXPECT_EQ(static_cast<int>(HapticType::SoftImpact), 8);
    EXPECT_EQ(static_cast<int>(HapticType::None), 9);
    EXPECT_STREQ(engine::ToString(HapticType::RigidImpact), "RigidImpact");
}

}  // namespace
