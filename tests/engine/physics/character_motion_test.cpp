#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/base/errors.h"
#include "engine/physics/character_motion.h"
#include "engine/physics/physics_settings.h"
#include "physics_test_util.h"

namespace {

using engine::CharacterHit;
using engine::CharacterMotion;
using engine::CollisionFlags;
using physics_test::AddBox;

constexpr float kSkin = 0.08f;
// Where a capsule of radius 0.5 rests against the face at x = 2.5.
constexpr float kStopX = 2.5f - 0.5f - kSkin;

class CharacterMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PhysicsSettings::Reset();
        shape.radius = 0.5f;
        shape.height = 2.0f;
        shape.skinWidth = kSkin;
    }

    std::unique_ptr<CharacterMotion> Make(const glm::vec3& center, int layer = 0, std::uint64_t owner = 0) {
        auto motion = std::make_unique<CharacterMotion>(world, center, shape, layer, 100, owner);
        motion->SetHitListener([this](const CharacterHit& hit) { hits.push_back(hit); });
        return motion;
    }

    // Whether the capsule overlaps any solid.
    bool Inside(const CharacterMotion& motion) {
        std::vector<engine::Penetration> found;
        engine::SweepFilter filter;
        filter.ignore = motion.ShapeIdInWorld();
        world.Penetrations(engine::ShapeGeometry::Capsule(shape.radius, shape.height),
                           physics_test::At(motion.Center()), filter, found);
        return !found.empty();
    }

    engine::LayerCollisionMatrix matrix;
    engine::PhysicsWorld world{matrix};
    engine::CharacterShape shape;
    std::vector<CharacterHit> hits;
};

TEST_F(CharacterMotionTest, MovesFreelyAndStopsAtAWallKeepingTheSkinGap) {
    AddBox(world, {3, 1, 0}, {1, 4, 10}, 7);  // face at x = 2.5
    auto motion = Make({0, 1, 0});

    EXPECT_EQ(motion->Move({1, 0, 0.5f}), CollisionFlags::None);
    EXPECT_EQ(motion->Center(), glm::vec3(1, 1, 0.5f));
    EXPECT_TRUE(hits.empty());

    EXPECT_EQ(motion->Move({4, 0, 0}), CollisionFlags::Sides);
    EXPECT_NEAR(motion->Center().x, kStopX, 1e-3f);
    EXPECT_NEAR(motion->Center().z, 0.5f, 1e-4f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].handle, 7u);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].moveDirection.x, 1.0f, 1e-6f);
    EXPECT_NEAR(hits[0].moveLength, kStopX - 1.0f, 1e-3f);
    EXPECT_EQ(world.ShapeCount(), 2u);  // the wall and the capsule itself
}

TEST_F(CharacterMotionTest, SlidesAlongAWallAndStopsInACorner) {
    AddBox(world, {3, 1, 0}, {1, 4, 20}, 1);  // face at x = 2.5
    auto motion = Make({0, 1, 0});
    motion->Move({5, 0, 5});
    // The part of the motion into the wall is lost, the part along it is kept.
    EXPECT_NEAR(motion->Center().x, kStopX, 1e-3f);
    EXPECT_NEAR(motion->Center().z, 5.0f, 1e-3f);
    EXPECT_EQ(hits.size(), 1u);

    AddBox(world, {0, 1, 8}, {10, 4, 1}, 2);  // face at z = 7.5: a corner with the first wall
    hits.clear();
    motion->Move({3, 0, 6});
    EXPECT_NEAR(motion->Center().x, kStopX, 1e-3f);
    EXPECT_NEAR(motion->Center().z, 7.5f - 0.5f - kSkin, 1e-3f);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_FALSE(Inside(*motion));
}

TEST_F(CharacterMotionTest, GlancingABoxEdgeSlidesAroundItAndEndsClear) {
    AddBox(world, {0, 1, 3}, {1, 4, 1}, 5);  // occupies x, z in [-0.5, 0.5] x [2.5, 3.5]
    auto motion = Make({0.9f, 1, 0});       // passes the box's edge with its left side
    for (int step = 0; step < 60; ++step) {
        motion->Move({0, 0, 0.1f});
        ASSERT_FALSE(Inside(*motion)) << "step " << step;
    }
    EXPECT_FALSE(hits.empty());
    EXPECT_GT(motion->Center().z, 4.0f);  // it got past
    EXPECT_GT(motion->Center().x, 0.9f);  // pushed sideways round the edge
}

TEST_F(CharacterMotionTest, LandsOnTheFloor) {
    AddBox(world, {0, -0.5f, 0}, {10, 1, 10}, 3);  // top at y = 0
    auto motion = Make({0, 1.5f, 0});
    EXPECT_EQ(motion->Move({0, -2, 0}), CollisionFlags::Below);
    EXPECT_NEAR(motion->Center().y, 1.0f + kSkin, 1e-3f);
    EXPECT_EQ(motion->Flags(), CollisionFlags::Below);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);
    // Walking on it: the floor is met every move and the walk goes on.
    hits.clear();
    EXPECT_EQ(motion->Move({1, -0.1f, 0}), CollisionFlags::Below);
    EXPECT_NEAR(motion->Center().x, 1.0f, 1e-3f);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(CharacterMotionTest, TooShortMovesDoNothing) {
    shape.minMoveDistance = 0.01f;
    auto motion = Make({0, 1, 0});
    EXPECT_EQ(motion->Move({0.009f, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(motion->Center(), glm::vec3(0, 1, 0));
    motion->Move({0.02f, 0, 0});
    EXPECT_NEAR(motion->Center().x, 0.02f, 1e-6f);
}

TEST_F(CharacterMotionTest, PassesThroughTriggersOtherLayersAndItsOwnObject) {
    matrix.SetCollide(0, 6, false);
    AddBox(world, {2, 1, 0}, {1, 4, 4}, 1, 0, /*trigger=*/true);
    AddBox(world, {4, 1, 0}, {1, 4, 4}, 2, 6);
    engine::ShapeDesc own;
    own.geometry = engine::ShapeGeometry::Box({1, 4, 4});
    own.pose.position = {6, 1, 0};
    own.owner = 42;
    world.CreateShape(own);
    auto motion = Make({0, 1, 0}, 0, /*owner=*/42);
    motion->Move({8, 0, 0});
    EXPECT_NEAR(motion->Center().x, 8.0f, 1e-5f);
    EXPECT_TRUE(hits.empty());
}

TEST_F(CharacterMotionTest, LeavesSolidsItWasPutInside) {
    const engine::ShapeId box = AddBox(world, {0, 1, 3}, {2, 4, 2}, 1);  // x in [-1, 1]
    auto motion = Make({1.2f, 1, 3});  // overlaps the box by 0.3
    ASSERT_TRUE(Inside(*motion));
    motion->Move({0, 0, 0.1f});
    EXPECT_FALSE(Inside(*motion));
    EXPECT_NEAR(motion->Center().x, 1.5f, 2e-3f);

    // A solid moved onto the capsule is left by the next move too.
    world.SetPose(box, physics_test::At({2.2f, 1, 3}));
    ASSERT_TRUE(Inside(*motion));
    motion->Move({0, 0, 0.1f});
    EXPECT_FALSE(Inside(*motion));
}

TEST_F(CharacterMotionTest, ListenerSeesTheFinishedMoveAndADisabledMotionStays) {
    AddBox(world, {3, 1, 0}, {1, 4, 10}, 7);
    auto motion = Make({0, 1, 0});
    glm::vec3 seen(0.0f);
    motion->SetHitListener([&](const CharacterHit&) { seen = motion->Center(); });
    motion->Move({4, 0, 0});
    EXPECT_EQ(seen, motion->Center());

    const glm::vec3 rayOrigin(kStopX, 1, -5);
    EXPECT_EQ(world.Raycast(rayOrigin, {0, 0, 1}, 100.0f)->handle, 100u);  // rays see the capsule
    motion->SetEnabled(false);
    EXPECT_EQ(motion->Move({-1, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(motion->Center().x, kStopX, 1e-3f);
    EXPECT_FALSE(world.Raycast(rayOrigin, {0, 0, 1}, 100.0f));  // until it is disabled
}

// The world keeps the Bullet shapes of recent sweep sizes: sweeps of more
// sizes than it keeps, in turn and again, each stop where their own size does.
TEST_F(CharacterMotionTest, SweepsOfManySizesInTurnEachStopForTheirOwnSize) {
    AddBox(world, {3, 1, 0}, {1, 4, 10}, 7);  // face at x = 2.5
    struct Case {
        engine::ShapeGeometry geometry;
        float reach;  // how far it reaches along +x from its centre
    };
    const std::vector<Case> cases = {
        {engine::ShapeGeometry::Sphere(0.25f), 0.25f},         {engine::ShapeGeometry::Sphere(0.5f), 0.5f},
        {engine::ShapeGeometry::Capsule(0.3f, 2.0f), 0.3f},    {engine::ShapeGeometry::Box({1, 1, 1}), 0.5f},
        {engine::ShapeGeometry::Sphere(1.0f), 1.0f},           {engine::ShapeGeometry::Box({0.4f, 1, 1}), 0.2f},
        {engine::ShapeGeometry::Capsule(0.75f, 2.0f), 0.75f},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const auto hit = world.Sweep(c.geometry, physics_test::At({0, 1, 0}), {10, 0, 0}, engine::SweepFilter{});
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->distance, 2.5f - c.reach, 0.02f) << "reach " << c.reach << ", round " << round;
        }
    }
}

// A kept query shape sweeps and tests overlaps exactly as its geometry does at
// a pose of the same position: the same hit to the bit, the same overlaps.
TEST_F(CharacterMotionTest, AKeptQueryShapeMeetsWhatItsGeometryMeetsAtThatPosition) {
    AddBox(world, {3, 1, 0}, {1, 4, 10}, 7);                                 // a wall, face at x = 2.5
    physics_test::AddSphere(world, {0.25f, 1.5f, 2.7f}, 0.5f, 8);            // something round
    AddBox(world, {0, -0.25f, 0}, {20, 0.5f, 20}, 9);                        // the floor
    const std::vector<engine::ShapeGeometry> geometries = {
        engine::ShapeGeometry::Capsule(0.251f, 0.502f),
        engine::ShapeGeometry::Capsule(0.3f, 2.0f, {0.1f, 0.2f, -0.3f}),  // off its position
        engine::ShapeGeometry::Sphere(0.4f),
        engine::ShapeGeometry::Box({0.5f, 1.0f, 0.7f}),
    };
    const std::vector<std::pair<glm::vec3, glm::vec3>> moves = {
        {{0.1f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.3f}},      // into the wall
        {{-0.7f, 1.3f, 1.9f}, {1.0f, -0.2f, 0.8f}},    // towards the sphere
        {{0.3f, 0.9f, -1.0f}, {0.0f, -2.0f, 0.0f}},    // down to the floor
        {{0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 0.0f}},      // no motion
    };
    engine::SweepFilter filter;
    for (const engine::ShapeGeometry& geometry : geometries) {
        const engine::QueryShapeId kept = world.KeepQueryShape(geometry);
        for (const auto& [from, by] : moves) {
            const auto direct = world.Sweep(geometry, physics_test::At(from), by, filter);
            const auto viaKept = world.Sweep(kept, from, by, filter);
            ASSERT_EQ(direct.has_value(), viaKept.has_value());
            if (direct) {
                EXPECT_EQ(direct->fraction, viaKept->fraction);
                EXPECT_EQ(direct->point, viaKept->point);
                EXPECT_EQ(direct->normal, viaKept->normal);
                EXPECT_EQ(direct->shape, viaKept->shape);
            }
            std::vector<engine::Penetration> a, b;
            const glm::vec3 inWall(2.6f, 1.0f, 0.0f);
            world.Penetrations(geometry, physics_test::At(inWall), filter, a);
            world.Penetrations(kept, inWall, filter, b);
            ASSERT_EQ(a.size(), b.size());
            ASSERT_FALSE(a.empty());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].shape, b[i].shape);
                EXPECT_EQ(a[i].depth, b[i].depth);
            }
        }
        world.ReleaseQueryShape(kept);
        EXPECT_THROW(world.Sweep(kept, {0, 1, 0}, {1, 0, 0}, filter), engine::Error);
        world.ReleaseQueryShape(kept);  // a second release does nothing
    }
    // A released slot kept again under a new id: the old one stays stale.
    const engine::QueryShapeId first = world.KeepQueryShape(geometries[0]);
    world.ReleaseQueryShape(first);
    const engine::QueryShapeId second = world.KeepQueryShape(geometries[0]);
    EXPECT_EQ(first.index, second.index);
    EXPECT_THROW(world.Sweep(first, {0, 1, 0}, {1, 0, 0}, filter), engine::Error);
    EXPECT_TRUE(world.Sweep(second, {0, 1, 0}, {4, 0, 0}, filter));
}

}  // namespace
