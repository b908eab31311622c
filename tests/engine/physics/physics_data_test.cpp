#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/data/project.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::Physics;

class PhysicsData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::RegisterPhysicsTypes();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR "/tests/engine/physics/project");
    }
    void SetUp() override { engine::PhysicsSettings::Reset(); }
    void TearDown() override {
        engine::PhysicsSettings::Reset();
        engine::Layers::ResetToDefaults();
    }

    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.02}};
};

TEST_F(PhysicsData, LayerSettingsNameLayersAndFillTheMatrix) {
    EXPECT_EQ(engine::ApplyPhysicsLayerSettings(), 1);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(engine::LayerMask::GetMask({"Block", "Ball"}), (1u << 9) | (1u << 10));
    EXPECT_EQ(engine::LayerMask::LayerToName(0), "Default");  // layers it does not list keep their names
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 9));
    EXPECT_FALSE(Physics::QueriesHitTriggers());
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -20, 0));
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "assets/settings/physics.asset: layer 40 (\"Nowhere\") is out of range; layers are 0 to 31. "
                  "It was skipped.",
                  "assets/settings/physics.asset: the ignored collision \"Ball\" - \"Missing\" names a layer that "
                  "does not exist; name it under \"layers\". It was skipped."}));
}

TEST_F(PhysicsData, ScenesCarryCollidersAndControllers) {
    engine::ApplyPhysicsLayerSettings();
    auto load = engine::SceneManager::LoadSceneAsync("Board");
    ASSERT_TRUE(world.StepUntil([&] { return load->IsDone(); }));
    ASSERT_TRUE(load->ErrorMessage().empty()) << load->ErrorMessage();

    // The ground cell is on "Ground" only.
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, engine::LayerMask::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider->ObjectName(), "Cell");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);

    // Looking for blocks from the ball: the trigger volume is skipped (the
    // settings turned trigger hits off), the sphere inside it is found.
    const std::uint32_t blocks = engine::LayerMask::GetMask({"Block"});
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 1000.0f, blocks));
    EXPECT_NE(dynamic_cast<engine::SphereCollider*>(hit.collider.Get()), nullptr);
    EXPECT_NEAR(hit.distance, 3.25f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 1000.0f, blocks, engine::TriggerQuery::Hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);

    // The ball's controller ignores the ground (matrix) and stops at the block's sphere.
    auto* controller = engine::FindObjectOfType<engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Move({0, -1, 0}), engine::CollisionFlags::None);
    controller->GetTransform().SetPosition({0, 0.5f, 0});
    EXPECT_EQ(controller->Move({0, 0, 5}), engine::CollisionFlags::Sides);
    EXPECT_NEAR(controller->GetTransform().Position().z, 3.25f - 0.25f - 0.01f, 2e-3f);
}

}  // namespace
