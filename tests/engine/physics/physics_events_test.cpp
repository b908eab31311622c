#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/headless/headless_world.h"
#include "physics_probe.h"

namespace {

using engine::GameObject;
using physics_test::Probe;

class PhysicsEvents : public ::testing::Test {
protected:
    void SetUp() override { engine::PhysicsSettings::Reset(); }

    GameObject& Make(const std::string& name, const glm::vec3& position, bool trigger) {
        auto& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>().SetIsTrigger(trigger);
        go.AddComponent<Probe>().log = &log;
        return go;
    }

    std::vector<std::string> log;
    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.02}};
    engine::Scene& scene = world.CreateScene();
};

TEST_F(PhysicsEvents, TriggerEnterReachesBothObjectsOncePerOverlap) {
    Make("Gate", {0, 0, 0}, true);
    GameObject& ball = Make("Ball", {5, 0, 0}, false);
    world.Step();
    EXPECT_TRUE(log.empty());

    ball.GetTransform().SetPosition({0.5f, 0, 0});
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Ball trigger Gate", "Gate trigger Ball"}));
    log.clear();
    ball.GetTransform().SetPosition({0.2f, 0, 0});
    world.Step(3);
    EXPECT_TRUE(log.empty());

    ball.GetTransform().SetPosition({5, 0, 0});
    world.Step();
    ball.GetTransform().SetPosition({0, 0, 0});
    world.Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PhysicsEvents, CollisionEnterTellsEachSideAboutTheOther) {
    GameObject& wall = Make("Wall", {0, 0, 0}, false);
    GameObject& ball = Make("Ball", {3, 0, 0}, false);
    world.Step();
    ball.GetTransform().SetPosition({1.005f, 0, 0});  // 0.005 apart: within the contact offsets
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Ball collision Wall", "Wall collision Ball"}));

    const Probe& onBall = *ball.GetComponent<Probe>();
    EXPECT_EQ(onBall.otherTransform, &wall.GetTransform());
    ASSERT_EQ(onBall.contacts.size(), 1u);
    EXPECT_NEAR(onBall.contacts[0].point.x, 0.5f, 1e-3f);   // on the wall
    EXPECT_NEAR(onBall.contacts[0].normal.x, 1.0f, 1e-3f);  // from the wall towards the ball
    EXPECT_NEAR(onBall.contacts[0].separation, 0.005f, 1e-3f);
    const Probe& onWall = *wall.GetComponent<Probe>();
    EXPECT_EQ(onWall.otherTransform, &ball.GetTransform());
    EXPECT_NEAR(onWall.contacts[0].point.x, 0.505f, 1e-3f);  // on the ball
    EXPECT_NEAR(onWall.contacts[0].normal.x, -1.0f, 1e-3f);
}

TEST_F(PhysicsEvents, InactiveSidesAndDisabledListenersGetNothing) {
    GameObject& gate = Make("Gate", {0, 0, 0}, true);
    GameObject& ball = Make("Ball", {5, 0, 0}, false);
    world.Step();
    ball.GetComponent<Probe>()->SetEnabled(false);
    gate.SetActive(false);
    ball.GetTransform().SetPosition({0, 0, 0});
    world.Step();
    EXPECT_TRUE(log.empty());

    gate.SetActive(true);  // back in the world: the standing overlap begins now
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Gate trigger Ball"}));
}

TEST_F(PhysicsEvents, AThrowingListenerIsLoggedAndTheOthersStillHear) {
    GameObject& gate = Make("Gate", {0, 0, 0}, true);
    gate.GetComponent<Probe>()->throwOnTrigger = true;
    auto& second = gate.AddComponent<Probe>();
    second.log = &log;
    GameObject& ball = Make("Ball", {0.5f, 0, 0}, false);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Gate trigger Ball", "Gate trigger Ball", "Ball trigger Gate"}));
    EXPECT_TRUE(world.Log().Has("Exception in Probe.OnTriggerEnter of 'Gate': boom"));
    (void)ball;
}

// Switches off whatever enters its object's trigger.
class Remover : public engine::Component {
    DEFLECT_COMPONENT(Remover)
public:
    void OnTriggerEnter(engine::Collider& other) override { other.GetGameObject().SetActive(false); }
};

TEST_F(PhysicsEvents, AListenerMaySwitchOffColliders) {
    GameObject& gate = Make("Gate", {0, 0, 0}, true);
    gate.AddComponent<Remover>();
    Make("Ball", {0.5f, 0, 0}, false);
    Make("Other", {-0.5f, 0, 0}, false);
    world.Step();
    // Each visitor is switched off by the gate's first notification; the visitor's own side is then skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"Gate trigger Ball", "Gate trigger Other"}));
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
