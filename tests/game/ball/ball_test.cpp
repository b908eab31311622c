#include "board.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "game/ball/block.h"
#include "game/ball/collider_linker.h"

namespace ball_test {
namespace {

// A block that records what the ball asks of it. It captures the ball when
// told to, and releases it heading -z at the first step after a controller hit.
class ProbeBlock : public Block {
    DEFLECT_COMPONENT(ProbeBlock)
public:
    int enters = 0, hits = 0, contacts = 0;
    bool capture = false;

    void Enter(Ball&, bool& isBlockCaptureControl) override {
        ++enters;
        isBlockCaptureControl = capture;
    }
    void Execute(Ball& ball, bool& isEnded) override {
        isEnded = hits > 0;
        if (isEnded) ball.GetTransform().SetRotation(engine::LookRotation({0, 0, -1}));
    }
    void OnCollision(Ball&) override { ++hits; }
    void OnVisualCollision(Ball&) override { ++contacts; }
    bool GetResult(const glm::vec3&, const glm::vec3&, glm::vec3&, glm::vec3&) const override { return false; }
};

class BallMotion : public Board {
protected:
    // A probe at `at` (ball height) with box colliders on children linked to it:
    // {local centre z, size, trigger}.
    struct Part {
        float z;
        glm::vec3 size;
        bool trigger;
    };
    static ProbeBlock& MakeProbe(const glm::vec3& at, std::initializer_list<Part> parts, bool linked = true) {
        auto& root = engine::GameObject::Create("Probe");
        root.SetLayer(engine::Layers::NameToLayer("Block"));
        root.GetTransform().SetPosition(at);
        for (const Part& p : parts) {
            auto& child = engine::GameObject::Create("Part");
            child.SetLayer(root.Layer());
            child.GetTransform().SetParent(&root.GetTransform(), false);
            child.GetTransform().SetLocalPosition({0, 0, p.z});
            auto& box = child.AddComponent<engine::BoxCollider>();
            box.SetSize(p.size);
            box.SetIsTrigger(p.trigger);
            if (linked) child.AddComponent<ColliderLinker>().LinkTo = &root.GetTransform();
        }
        return root.AddComponent<ProbeBlock>();
    }
};

TEST_F(BallMotion, SpeedFollowsThePowerClampedToTheSettingsRange) {
    Ball& ball = PlaceBall(0, 0, {0, 0, 1});
    struct Case {
        float power, speed;
    };
    for (const Case c : {Case{0, kMinSpeed}, Case{1, kMaxSpeed}, Case{0.5f, 9}, Case{-1, kMinSpeed}, Case{2, kMaxSpeed}}) {
        ball.SetSpeedMultiplier(c.power);
        EXPECT_EQ(ball.GetSpeed(), c.speed) << "power " << c.power;
    }
}

TEST_F(BallMotion, TheBallHandsItselfOnlyToItsTargetOnceAndMovesOnTheStepItIsReleased) {
    StartGame();
    Ball& ball = PlaceBall(0, 0, {0, 0, 1});
    ProbeBlock& underfoot = MakeProbe({0, kBallY, 0}, {{0, {2, 1, 2}, true}});
    ProbeBlock& bystander = MakeProbe({2.3f, kBallY, 6}, {{0, {4, 1, 4}, true}});  // the ray misses it, the ball grazes it
    // Two trigger slabs one after the other, then a wall.
    ProbeBlock& target = MakeProbe({0, kBallY, 14}, {{-1.5f, {4, 1, 1}, true}, {0, {4, 1, 1}, true}, {1.5f, {4, 1, 0.5f}, false}});

    world.Step(20);  // before Play: still, no target, volumes ignored
    EXPECT_TRUE(Near(ball.Position(), {0, kBallY, 0}, 0));
    EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::Idle);
    EXPECT_TRUE(ball.TargetBlock().IsEmpty());
    engine::GameObject& arrow = ball.GetTransform().Find("DirectionArrow")->GetGameObject();
    EXPECT_TRUE(arrow.ActiveSelf());

    Launch(ball, 0.5f);
    EXPECT_FALSE(arrow.ActiveSelf());
    EXPECT_EQ(ball.TargetBlock().Get(), &target);
    StepUntil([&] { return target.enters == 1; }, 200, "the ball enters its target");
    EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::FreeMove);  // not captured: it keeps moving itself
    EXPECT_TRUE(ball.IsInBlock());

    StepUntil([&] { return target.hits > 0; }, 200, "the ball touches the wall");
    const glm::vec3 touchedAt = ball.Position();
    StepUntil([&] { return ball.BlocksLeft() == 1; }, 10, "the target releases the ball");
    EXPECT_TRUE(Near(ball.Position(), touchedAt - glm::vec3(0, 0, 9 * 0.02f), 1e-3f));
    EXPECT_EQ(target.enters, 1);  // the second slab came while inside
    EXPECT_GT(target.contacts, 0);
    EXPECT_EQ(bystander.enters + bystander.hits + bystander.contacts, 0);
    EXPECT_EQ(underfoot.enters, 0);
    EXPECT_FALSE(ball.IsInBlock());
    EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::FreeMove);
}

TEST_F(BallMotion, HitsOfTheTargetReachItBeforeItsVolumeIsEntered) {
    StartGame();
    Ball& ball = PlaceBall(0, 0, {0, 0, 1});
    ProbeBlock& wall = MakeProbe({0, kBallY, 8}, {{0, {4, 1, 0.5f}, false}});  // no trigger volume at all
    Launch(ball, 0.5f);
    ASSERT_EQ(ball.TargetBlock().Get(), &wall);
    StepUntil([&] { return wall.hits > 0 && wall.contacts > 0; }, 200, "the hit and the contact");
    world.Step(10);
    EXPECT_EQ(wall.enters, 0);
    EXPECT_EQ(ball.BlocksLeft(), 0);
    EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::FreeMove);
    EXPECT_NEAR(ball.Position().z, 8 - 0.25f - 0.5f, 0.1f);  // pressed against the wall
}

TEST_F(BallMotion, CollidersResolveThroughTheirLinker) {
    auto& target = engine::GameObject::Create("Target");
    auto& plain = engine::GameObject::Create("Plain").AddComponent<engine::BoxCollider>();
    auto& linkedObject = engine::GameObject::Create("Linked");
    auto& linked = linkedObject.AddComponent<engine::BoxCollider>();
    auto& linker = linkedObject.AddComponent<ColliderLinker>();
    linker.LinkTo = &target.GetTransform();
    EXPECT_EQ(ColliderLinker::GetColliderTransform(plain), &plain.GetTransform());
    EXPECT_EQ(ColliderLinker::GetColliderTransform(linked), &target.GetTransform());
    EXPECT_EQ(ColliderLinker::GetCollisionTransform(engine::Collision(linked, {})), &target.GetTransform());
    engine::DestroyImmediate(&target);
    EXPECT_EQ(ColliderLinker::GetColliderTransform(linked), nullptr);
}

}  // namespace
}  // namespace ball_test
