#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/objects.h"
#include "engine/data/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;

const glm::vec3 kDown(0, -1, 0);

class Colliders : public ::testing::Test {
protected:
    void SetUp() override { engine::PhysicsSettings::Reset(); }
    void TearDown() override {
        engine::PhysicsSettings::Reset();
        engine::Layers::ResetToDefaults();
    }

    // The distance at which a ray straight down from (x, 10, z) meets a collider, or -1.
    static float DropDistance(float x, float z, std::uint32_t mask = Physics::DefaultRaycastLayers) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, z}, kDown, hit, Physics::kInfinity, mask) ? hit.distance : -1.0f;
    }

    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.02}};
    engine::Scene& scene = world.CreateScene();
};

TEST_F(Colliders, FollowTheirTransformWithParentsAndScaleAtEachFixedStep) {
    auto& parent = GameObject::Create("Board");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    auto& block = GameObject::Create("Block");
    block.GetTransform().SetParent(&parent.GetTransform(), false);
    block.GetTransform().SetLocalPosition({1, 0, 0});  // world x = 12
    auto& box = block.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 1, 1});
    box.SetCenter({0, 0.5f, 0});  // world top at y = 2

    // Seen at once, at its creation pose.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({12, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(&hit.GetTransform(), &block.GetTransform());
    EXPECT_FLOAT_EQ(DropDistance(12.9f, 0), 8.0f);  // twice as wide: x in [11, 13]

    // A moved transform is seen after the next fixed step, or after an explicit sync.
    parent.GetTransform().SetLocalPosition({20, 0, 0});
    EXPECT_FLOAT_EQ(DropDistance(12, 0), 8.0f);
    world.Step();
    EXPECT_FLOAT_EQ(DropDistance(12, 0), -1.0f);
    EXPECT_FLOAT_EQ(DropDistance(22, 0), 8.0f);
    parent.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    Physics::SyncTransforms();
    EXPECT_FLOAT_EQ(DropDistance(18, 0), 10.0f);  // upside down, to the left: the box hangs from y = 0 to -2
    Physics::SetAutoSyncTransforms(true);
    parent.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(DropDistance(22, 0), 8.0f);
}

// Only colliders whose pose changed are synced: a change anywhere above them must count.
TEST_F(Colliders, FollowANewParentAndLaterMovesOfItsAncestors) {
    auto& top = GameObject::Create("Top");
    auto& holder = GameObject::Create("Holder");
    holder.GetTransform().SetParent(&top.GetTransform(), false);
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    auto& block = GameObject::Create("Block");
    block.AddComponent<engine::BoxCollider>();
    world.Step();
    EXPECT_FLOAT_EQ(DropDistance(0, 0), 9.5f);

    block.GetTransform().SetParent(&holder.GetTransform(), false);  // local values kept: now at x = 10
    world.Step();
    EXPECT_FLOAT_EQ(DropDistance(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(DropDistance(10, 0), 9.5f);
    top.GetTransform().SetPosition({0, 0, 5});
    world.Step();
    EXPECT_FLOAT_EQ(DropDistance(10, 0), -1.0f);
    EXPECT_FLOAT_EQ(DropDistance(10, 5), 9.5f);
}

TEST_F(Colliders, LeaveQueriesWhileInactiveOrDisabled) {
    auto& go = GameObject::Create("Cell");
    auto& box = go.AddComponent<engine::BoxCollider>();
    EXPECT_TRUE(box.ShapeInWorld().IsSet());
    EXPECT_FLOAT_EQ(DropDistance(0, 0), 9.5f);

    go.SetActive(false);
    EXPECT_FALSE(box.ShapeInWorld().IsSet());
    EXPECT_FLOAT_EQ(DropDistance(0, 0), -1.0f);
    go.SetActive(true);
    EXPECT_FLOAT_EQ(DropDistance(0, 0), 9.5f);
    box.SetEnabled(false);
    EXPECT_FLOAT_EQ(DropDistance(0, 0), -1.0f);
    box.SetEnabled(true);
    engine::Destroy(&go);
    world.Step();
    EXPECT_FLOAT_EQ(DropDistance(0, 0), -1.0f);
}

TEST_F(Colliders, ClonesOfATemplateCarryTheirCollidersWhereTheyArePlaced) {
    // A template outside every scene takes no part until it is cloned.
    auto& block = GameObject::Create("Block", nullptr);
    auto& box = block.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 1, 2});
    box.SetIsTrigger(true);
    EXPECT_FALSE(box.ShapeInWorld().IsSet());
    EXPECT_FLOAT_EQ(DropDistance(0, 0), -1.0f);

    GameObject& clone = engine::Instantiate(block, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* cloned = clone.GetComponent<engine::BoxCollider>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->IsTrigger());
    EXPECT_EQ(cloned->Size(), glm::vec3(2, 1, 2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5.9f, 10, 0}, kDown, hit));  // at once, at the clone's place
    EXPECT_EQ(hit.collider, cloned);
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
}

TEST_F(Colliders, TakeTheirObjectsLayerAndTriggerFlag) {
    engine::Layers::SetLayerName(8, "Ground");
    auto& cell = GameObject::Create("Cell");
    cell.AddComponent<engine::BoxCollider>();
    const std::uint32_t ground = 1u << 8;
    EXPECT_FLOAT_EQ(DropDistance(0, 0, ground), -1.0f);
    cell.SetLayer(8);
    world.Step();
    EXPECT_FLOAT_EQ(DropDistance(0, 0, ground), 9.5f);

    cell.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit, 20.0f, ground));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown, hit, 20.0f, ground));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20.0f, ground, engine::TriggerQuery::Hit));
}

TEST_F(Colliders, SpheresAndCapsulesScaleAndLieAlongTheirAxis) {
    auto& ball = GameObject::Create("Ball");
    ball.GetTransform().SetLocalScale({1, 3, 1});
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);  // radius 1.5 from the largest axis
    EXPECT_NEAR(DropDistance(0, 0), 8.5f, 1e-5f);

    auto& log = GameObject::Create("Log");
    log.GetTransform().SetLocalPosition({10, 0, 0});
    log.GetTransform().SetLocalScale({2, 1, 1});
    auto& capsule = log.AddComponent<engine::CapsuleCollider>();
    capsule.SetDirection(engine::CapsuleCollider::Axis::X);  // 4 long along x, radius 0.5
    EXPECT_NEAR(DropDistance(11.5f, 0), 9.5f, 1e-5f);  // above the centre of the end cap
    EXPECT_NEAR(DropDistance(11.9f, 0), 9.7f, 1e-5f);
    EXPECT_FLOAT_EQ(DropDistance(12.1f, 0), -1.0f);
    EXPECT_FLOAT_EQ(DropDistance(10, 0.6f), -1.0f);

    const auto hits = Physics::RaycastAll(engine::Ray({10, 10, 0}, kDown));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &capsule);
}

}  // namespace
