#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/errors.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace {

using engine::PhysicsSettings;
using engine::PhysicsWorld;
using engine::TriggerQuery;
using physics_test::AddBox;
using physics_test::AddSphere;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsSettings::Reset();
        AddBox(world, {0, 0, 2}, glm::vec3(1), 2, engine::Layers::kIgnoreRaycast);
        AddBox(world, {0, 0, 3}, glm::vec3(1), 3, 3, /*trigger=*/true);
        AddBox(world, {0, 0, 5}, glm::vec3(1), 5, 0);
        AddSphere(world, {0, 0, 8}, 0.5f, 8, 4);
    }
    void TearDown() override { PhysicsSettings::Reset(); }

    engine::LayerCollisionMatrix matrix;
    PhysicsWorld world{matrix};
};

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    TriggerQuery triggers;
    bool globalHitsTriggers;
    std::uint64_t handle;  // 0: no hit
    float distance;
};

TEST_F(RaycastTest, ClosestHitHonoursMaskAndTriggers) {
    const MaskCase cases[] = {
        {"default layers see the trigger", engine::kDefaultRaycastLayers, TriggerQuery::Hit, true, 3, 2.5f},
        {"ignoring triggers passes through", engine::kDefaultRaycastLayers, TriggerQuery::Ignore, true, 5, 4.5f},
        {"global setting off", engine::kDefaultRaycastLayers, TriggerQuery::UseGlobal, false, 5, 4.5f},
        {"global setting on", engine::kDefaultRaycastLayers, TriggerQuery::UseGlobal, true, 3, 2.5f},
        {"one layer only", 1u << 4, TriggerQuery::Hit, true, 8, 7.5f},
        {"every layer sees Ignore Raycast", engine::kAllLayers, TriggerQuery::Hit, true, 2, 1.5f},
        {"empty layer", 1u << 5, TriggerQuery::Hit, true, 0, 0.0f},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsSettings::SetQueriesHitTriggers(c.globalHitsTriggers);
        const auto hit = world.Raycast({0, 0, 0}, kForward, kInfinity, c.mask, c.triggers);
        if (c.handle == 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->handle, c.handle);
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-5f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-6f);
    }
}

TEST_F(RaycastTest, RaycastAllIsSortedAndBoundedByDistance) {
    auto hits = world.RaycastAll({0, 0, -10}, kForward, kInfinity, engine::kAllLayers, TriggerQuery::Hit);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].handle, 2u);
    EXPECT_EQ(hits[1].handle, 3u);
    EXPECT_EQ(hits[2].handle, 5u);
    EXPECT_EQ(hits[3].handle, 8u);
    EXPECT_NEAR(hits[3].distance, 17.5f, 1e-5f);

    hits = world.RaycastAll({0, 0, -10}, kForward, 15.0f, engine::kDefaultRaycastLayers, TriggerQuery::Ignore);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].handle, 5u);
}

TEST_F(RaycastTest, ARayNeverHitsTheShapeItStartsIn) {
    // From inside the box at z=5 the next shape along is the sphere.
    auto hit = world.Raycast({0, 0, 5.2f}, kForward, kInfinity);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->handle, 8u);
    hit = world.Raycast({0, 0, 8}, kForward, kInfinity);
    EXPECT_FALSE(hit);
}

TEST_F(RaycastTest, DistanceLimitDirectionAndFarShapes) {
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kForward, 4.4f, engine::kDefaultRaycastLayers, TriggerQuery::Ignore));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, kForward, 4.5f, engine::kDefaultRaycastLayers, TriggerQuery::Ignore));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, glm::vec3(0), kInfinity));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kForward, -1.0f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, -kForward, kInfinity));

    AddBox(world, {0, 100000, 0}, glm::vec3(2), 99);
    const auto far = world.Raycast({0, 0, 0}, {0, 3, 0}, kInfinity);  // the direction's length does not matter
    ASSERT_TRUE(far);
    EXPECT_EQ(far->handle, 99u);
    EXPECT_NEAR(far->distance, 99999.0f, 0.01f);
}

TEST_F(RaycastTest, DisabledAndDestroyedShapesAreNotHit) {
    const engine::ShapeId wall = AddBox(world, {0, 0, 1}, glm::vec3(1), 1);
    world.SetEnabled(wall, false);
    EXPECT_EQ(world.Raycast({0, 0, 0}, kForward, kInfinity)->handle, 3u);
    world.SetEnabled(wall, true);
    EXPECT_EQ(world.Raycast({0, 0, 0}, kForward, kInfinity)->handle, 1u);

    world.DestroyShape(wall);
    EXPECT_FALSE(world.Contains(wall));
    EXPECT_EQ(world.Raycast({0, 0, 0}, kForward, kInfinity)->handle, 3u);
    world.DestroyShape(wall);  // stale: nothing happens
    try {
        world.SetEnabled(wall, true);
        FAIL() << "no error";
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "The physics shape was destroyed or belongs to another world; create a new one.");
    }
}

TEST_F(RaycastTest, MovedShapesAreFoundWhereTheyAreWhileMovingAndAfterSettling) {
    const engine::ShapeId wall = AddBox(world, {0, 0, 1}, glm::vec3(1), 1);
    for (float z : {10.0f, 12.0f, 12.0f, 12.0f}) {
        world.SetPose(wall, physics_test::At({0, 5, z}));
        world.UpdateContacts();  // lets a shape that stopped settle in the broadphase
        const auto hit = world.Raycast({0, 5, 0}, kForward, kInfinity);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->handle, 1u);
        EXPECT_NEAR(hit->distance, z - 0.5f, 1e-5f);
    }
    world.SetEnabled(wall, false);
    world.UpdateContacts();
    EXPECT_FALSE(world.Raycast({0, 5, 0}, kForward, kInfinity));
    world.SetEnabled(wall, true);
    EXPECT_TRUE(world.Raycast({0, 5, 0}, kForward, kInfinity));
}

TEST(RaycastShapes, NormalsAreExactOnRotatedScaledAndRoundShapes) {
    engine::LayerCollisionMatrix matrix;
    PhysicsWorld world(matrix);

    // A unit box turned 45 degrees about y: the ray meets an edge-on face.
    engine::ShapeDesc box;
    box.geometry = engine::ShapeGeometry::Box(glm::vec3(1));
    box.pose.position = {0, 0, 5};
    box.pose.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    box.handle = 1;
    world.CreateShape(box);
    auto hit = world.Raycast({0.1f, 0.2f, 0}, kForward, kInfinity);
    ASSERT_TRUE(hit);
    const glm::vec3 face = box.pose.rotation * glm::vec3(0, 0, -1);
    EXPECT_NEAR(hit->normal.x, face.x, 1e-6f);
    EXPECT_EQ(hit->normal.y, 0.0f);
    EXPECT_NEAR(hit->normal.z, face.z, 1e-6f);

    // Scale stretches the box and its centre offset: size 1 scaled by 4 along z, centre (0,0,0.5) -> z in [10, 14].
    engine::ShapeDesc stretched;
    stretched.geometry = engine::ShapeGeometry::Box(glm::vec3(1), {0, 0, 0.5f});
    stretched.pose.position = {3, 0, 10};
    stretched.pose.scale = {1, 1, 4};
    stretched.handle = 2;
    world.CreateShape(stretched);
    hit = world.Raycast({3, 0, 0}, kForward, kInfinity);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-5f);
    hit = world.Raycast({3, 0, 20}, -kForward, kInfinity);
    EXPECT_NEAR(hit->distance, 6.0f, 1e-5f);

    // An upright capsule (radius 0.5, height 3): side, top cap.
    engine::ShapeDesc capsule;
    capsule.geometry = engine::ShapeGeometry::Capsule(0.5f, 3.0f);
    capsule.pose.position = {-3, 0, 5};
    capsule.handle = 3;
    world.CreateShape(capsule);
    hit = world.Raycast({-3, 0.9f, 0}, kForward, kInfinity);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-6f);
    hit = world.Raycast({-3, 10, 5}, {0, -1, 0}, kInfinity);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-6f);
}

}  // namespace
