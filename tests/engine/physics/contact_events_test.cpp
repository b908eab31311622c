#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/physics/character_motion.h"
#include "engine/physics/physics_settings.h"
#include "physics_test_util.h"

namespace {

using engine::ContactEvent;
using Kind = engine::ContactEvent::Kind;
using physics_test::AddBox;
using physics_test::AddSphere;
using physics_test::At;

// An event reduced to what the tests compare: kind and the two handles, lower first.
struct Pair {
    Kind kind;
    std::uint64_t low, high;
    friend bool operator==(const Pair&, const Pair&) = default;
};

std::ostream& operator<<(std::ostream& out, const Pair& pair) {
    return out << (pair.kind == Kind::TriggerEnter ? "trigger(" : "collision(") << pair.low << ", " << pair.high
               << ")";
}

class ContactEventsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PhysicsSettings::Reset(); }

    std::vector<Pair> Step() {
        std::vector<Pair> pairs;
        for (const ContactEvent& event : world.UpdateContacts())
            pairs.push_back({event.kind, std::min(event.handleA, event.handleB), std::max(event.handleA, event.handleB)});
        return pairs;
    }

    engine::LayerCollisionMatrix matrix;
    engine::PhysicsWorld world{matrix};
};

TEST_F(ContactEventsTest, TriggerEntersOncePerOverlap) {
    AddBox(world, {0, 0, 0}, glm::vec3(2), 1, 0, /*trigger=*/true);
    const engine::ShapeId ball = AddSphere(world, {-3, 0, 0}, 0.5f, 2);
    EXPECT_TRUE(Step().empty());

    std::vector<std::vector<Pair>> perStep;
    for (float x : {-1.6f, -1.4f, -1.0f, 0.0f, 1.4f, 1.6f, 3.0f, 1.0f, 0.5f}) {
        world.SetPose(ball, At({x, 0, 0}));
        perStep.push_back(Step());
    }
    const std::vector<Pair> enter{{Kind::TriggerEnter, 1, 2}};
    const std::vector<Pair> none;
    EXPECT_EQ(perStep, (std::vector<std::vector<Pair>>{none, enter, none, none, none, none, none, enter, none}));
    EXPECT_TRUE(Step().empty());  // nothing moved, nothing new
}

TEST_F(ContactEventsTest, SolidsRaiseCollisionWithinTheirContactOffsets) {
    const engine::ShapeId a = AddSphere(world, {0, 0, 0}, 0.5f, 1);
    const engine::ShapeId b = AddSphere(world, {1.05f, 0, 0}, 0.5f, 2);
    EXPECT_TRUE(Step().empty());  // 0.05 apart; the offsets add up to 0.02
    world.SetPose(b, At({1.015f, 0, 0}));
    const std::vector<ContactEvent> events = world.UpdateContacts();
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& event = events[0];
    EXPECT_EQ(event.kind, Kind::CollisionEnter);
    // The changed shape is `a` of the event; the normal points from b towards a.
    EXPECT_EQ(event.a, b);
    EXPECT_EQ(event.b, a);
    EXPECT_NEAR(event.normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(event.point.x, 0.5f, 1e-3f);
    // Apart, then both moving into touch in the same step: one event for the pair.
    world.SetPose(a, At({-5, 0, 0}));
    EXPECT_TRUE(Step().empty());
    world.SetPose(a, At({5, 0, 0}));
    world.SetPose(b, At({5, 0, 0.5f}));
    EXPECT_EQ(Step(), (std::vector<Pair>{{Kind::CollisionEnter, 1, 2}}));
}

TEST_F(ContactEventsTest, DisabledAndDestroyedShapesTakeNoPart) {
    const engine::ShapeId trigger = AddBox(world, {0, 0, 0}, glm::vec3(2), 1, 0, true);
    world.SetEnabled(trigger, false);
    const engine::ShapeId ball = AddSphere(world, {0, 0, 0}, 0.5f, 2);
    EXPECT_TRUE(Step().empty());

    world.SetEnabled(trigger, true);
    EXPECT_EQ(Step(), (std::vector<Pair>{{Kind::TriggerEnter, 1, 2}}));
    // Off and on again while still overlapping: a new overlap.
    world.SetEnabled(ball, false);
    EXPECT_TRUE(Step().empty());
    world.SetEnabled(ball, true);
    EXPECT_EQ(Step(), (std::vector<Pair>{{Kind::TriggerEnter, 1, 2}}));

    world.DestroyShape(ball);
    EXPECT_TRUE(Step().empty());
    AddSphere(world, {0.2f, 0, 0}, 0.5f, 3);  // may reuse the destroyed shape's slot
    EXPECT_EQ(Step(), (std::vector<Pair>{{Kind::TriggerEnter, 1, 3}}));
}

TEST_F(ContactEventsTest, LayerMatrixAndOwnersDecideWhoMeets) {
    matrix.SetCollide(3, 4, false);
    AddBox(world, {0, 0, 0}, glm::vec3(2), 1, 3, true);
    AddSphere(world, {0, 0, 0}, 0.5f, 2, 4);
    engine::ShapeDesc sameOwner;
    sameOwner.geometry = engine::ShapeGeometry::Sphere(0.5f);
    sameOwner.owner = 9;
    sameOwner.handle = 10;
    world.CreateShape(sameOwner);
    sameOwner.handle = 11;
    sameOwner.pose.position = {0.3f, 0, 0};
    world.CreateShape(sameOwner);
    // Shapes that overlap when created raise at the first update, each pair once.
    EXPECT_EQ(Step(), (std::vector<Pair>{{Kind::TriggerEnter, 1, 10},
                                         {Kind::TriggerEnter, 1, 11},
                                         {Kind::CollisionEnter, 2, 10},
                                         {Kind::CollisionEnter, 2, 11}}));

    // The matrix is read at each update: letting 3 and 4 meet raises their standing overlap.
    matrix.SetCollide(3, 4, true);
    EXPECT_EQ(Step(), (std::vector<Pair>{{Kind::TriggerEnter, 1, 2}}));
}

TEST_F(ContactEventsTest, CharacterEntersATriggerBeforeTouchingTheSolidInside) {
    // A block: a trigger volume from x = 1.5 around a solid with its face at
    // x = 3, both of one owner so that they do not meet each other.
    engine::ShapeDesc volume;
    volume.geometry = engine::ShapeGeometry::Box({3, 3, 3});
    volume.pose.position = {3, 1, 0};
    volume.trigger = true;
    volume.handle = 1;
    volume.owner = 50;
    world.CreateShape(volume);
    engine::ShapeDesc solid = volume;
    solid.geometry = engine::ShapeGeometry::Box({1, 2, 2});
    solid.pose.position = {3.5f, 1, 0};
    solid.trigger = false;
    solid.handle = 2;
    world.CreateShape(solid);
    engine::CharacterShape shape;
    shape.radius = 0.25f;
    shape.height = 0.5f;
    shape.skinWidth = 0.01f;
    engine::CharacterMotion ball(world, {0, 1, 0}, shape, 0, 3);
    int controllerHits = 0;
    ball.SetHitListener([&](const engine::CharacterHit& hit) { controllerHits += hit.handle == 2; });

    std::vector<std::pair<int, Pair>> seen;  // (step, pair)
    for (int step = 0; step < 40; ++step) {
        ball.Move({0.1f, 0, 0});
        for (const Pair& pair : Step()) seen.push_back({step, pair});
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, (Pair{Kind::TriggerEnter, 1, 3}));
    EXPECT_EQ(seen[1].second, (Pair{Kind::CollisionEnter, 2, 3}));
    EXPECT_LT(seen[0].first, seen[1].first);
    EXPECT_GT(controllerHits, 0);
    EXPECT_NEAR(ball.Center().x, 3.0f - 0.25f - 0.01f, 2e-3f);
}

}  // namespace
