#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/platform/headless/headless_world.h"
#include "physics_probe.h"

namespace {

using engine::CharacterController;
using engine::CollisionFlags;
using engine::GameObject;
using physics_test::Probe;

// Moves its object's controller by `step` every fixed step.
class Mover : public engine::Component {
    DEFLECT_COMPONENT(Mover)
public:
    glm::vec3 step{0.0f};
    void FixedUpdate() override { GetGameObject().GetComponent<CharacterController>()->Move(step); }
};

class CharacterControllers : public ::testing::Test {
protected:
    void SetUp() override { engine::PhysicsSettings::Reset(); }

    GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger = false) {
        auto& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        go.AddComponent<Probe>().log = &log;
        return go;
    }

    CharacterController& Ball(const glm::vec3& position) {
        auto& go = GameObject::Create("Ball");
        go.GetTransform().SetPosition(position);
        auto& controller = go.AddComponent<CharacterController>();
        controller.SetRadius(0.25f);
        controller.SetHeight(0.5f);
        controller.SetSkinWidth(0.01f);
        go.AddComponent<Probe>().log = &log;
        return controller;
    }

    std::vector<std::string> log;
    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.02}};
    engine::Scene& scene = world.CreateScene();
};

TEST_F(CharacterControllers, MoveCarriesTheTransformAndReportsEachColliderMet) {
    GameObject& wall = Box("Wall", {3, 0, 0}, {1, 2, 4});  // face at x = 2.5
    CharacterController& ball = Ball({0, 0, 0});

    EXPECT_EQ(ball.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(ball.Move({5, 0, 0}), CollisionFlags::Sides);
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.5f - 0.25f - 0.01f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"Ball hit Wall"}));

    const engine::ControllerColliderHit& hit = ball.GetGameObject().GetComponent<Probe>()->lastHit;
    EXPECT_EQ(hit.controller, &ball);
    EXPECT_EQ(hit.collider, wall.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(&hit.GetTransform(), &wall.GetTransform());
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.moveDirection.x, 1.0f, 1e-6f);
    EXPECT_NEAR(hit.moveLength, 2.5f - 0.25f - 0.01f - 1.0f, 1e-3f);
}

TEST_F(CharacterControllers, ABallEntersABlocksTriggerThenTouchesItsFace) {
    // A block: a trigger volume (x from 1) and a solid face at x = 2.5, both
    // on the block's object, so that they do not meet each other.
    GameObject& block = Box("Block", {2, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    auto& face = block.AddComponent<engine::BoxCollider>();
    face.SetCenter({1, 0, 0});
    CharacterController& ball = Ball({0, 0, 0});
    ball.GetGameObject().AddComponent<Mover>().step = {0.1f, 0, 0};

    world.Step(30);
    const std::vector<std::string> expected{
        "Ball trigger Block", "Block trigger Ball",    // entering the volume, after the step it happens in
        "Ball hit Block",                              // the controller's move meets the face...
        "Ball collision Block", "Block collision Ball",  // ...and the contact is raised after that step
    };
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5), expected);
    // Pushing on into the face keeps reporting hits, never new contacts or overlaps.
    for (std::size_t i = 5; i < log.size(); ++i) EXPECT_EQ(log[i], "Ball hit Block");
    EXPECT_EQ(ball.GetGameObject().GetComponent<Probe>()->lastHit.collider, &face);
    EXPECT_FALSE(ball.IsGrounded());
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.5f - 0.25f - 0.01f, 2e-3f);
}

TEST_F(CharacterControllers, FollowsItsTransformWhenMovedDirectlyAndScales) {
    Box("Wall", {3, 0, 0}, {1, 2, 4});
    CharacterController& ball = Ball({0, 0, 0});
    ball.GetTransform().SetPosition({0, 0, 10});  // as a tween would
    world.Step();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &ball);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);

    ball.GetTransform().SetPosition({0, 0, 0});
    ball.GetTransform().SetLocalScale({2, 2, 2});  // radius 0.5 now
    ball.Move({5, 0, 0});
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.5f - 0.5f - 0.01f, 1e-3f);
}

TEST_F(CharacterControllers, LandsOnTheFloorAndADisabledOneStaysPut) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    CharacterController& ball = Ball({0, 1, 0});
    world.Step();  // a step, so that Velocity knows its time step
    EXPECT_EQ(ball.Move({0, -1, 0}), CollisionFlags::Below);
    EXPECT_TRUE(ball.IsGrounded());
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.26f, 1e-3f);
    EXPECT_NEAR(ball.Velocity().y, -0.74f / 0.02f, 0.1f);

    ball.SetEnabled(false);
    EXPECT_EQ(ball.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(ball.GetTransform().Position().x, 0.0f);
}

}  // namespace
