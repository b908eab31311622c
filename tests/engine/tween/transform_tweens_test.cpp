#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_service.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::TransformTweens;
using engine::UpdateKind;
using glm::vec3;

// Notes, in its Update, where two objects are.
class Watcher : public engine::Component {
    DEFLECT_COMPONENT(Watcher)
public:
    engine::Transform* first = nullptr;
    engine::Transform* second = nullptr;
    std::vector<vec3> firstSeen, secondSeen;
    void Update() override {
        firstSeen.push_back(first->Position());
        secondSeen.push_back(second->Position());
    }
};

// Starts a move in its first Update.
class Mover : public engine::Component {
    DEFLECT_COMPONENT(Mover)
public:
    Tween tween;
    void Update() override {
        if (!tween) tween = TransformTweens::Move(GetTransform(), {6, 0, 0}, 1.0f).SetEase(Ease::Linear);
    }
};

class TransformTweensTest : public ::testing::Test {
protected:
    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 1.0 / 60.0}};
    engine::Scene& scene = world.CreateScene();
};

TEST_F(TransformTweensTest, MoveRunsOverFramesAfterTheComponentsUpdate) {
    GameObject& ball = GameObject::Create("ball");
    Tween move = TransformTweens::Move(ball.GetTransform(), {6, 0, 0}, 0.5f).SetEase(Ease::Linear);
    GameObject& other = GameObject::Create("other");
    auto& watcher = GameObject::Create("watcher").AddComponent<Watcher>();
    watcher.first = &ball.GetTransform();
    watcher.second = &other.GetTransform();

    world.Step(15);
    EXPECT_NEAR(ball.GetTransform().Position().x, 3.0f, 1e-4f);
    // Each Update saw the previous frame's value: the frame tweens run after it.
    EXPECT_EQ(watcher.firstSeen.front(), vec3(0, 0, 0));
    EXPECT_NEAR(watcher.firstSeen.back().x, 14 * 6.0f / 30, 1e-4f);
    world.Step(15);
    EXPECT_EQ(ball.GetTransform().Position(), vec3(6, 0, 0));
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TransformTweensTest, FixedTweensRunInThePhysicsStepBeforeUpdate) {
    GameObject& fixed = GameObject::Create("fixed");
    GameObject& frame = GameObject::Create("frame");
    TransformTweens::Move(fixed.GetTransform(), {1, 0, 0}, 1.0f).SetUpdate(UpdateKind::Fixed);
    TransformTweens::Move(frame.GetTransform(), {1, 0, 0}, 1.0f);
    auto& watcher = GameObject::Create("watcher").AddComponent<Watcher>();
    watcher.first = &fixed.GetTransform();
    watcher.second = &frame.GetTransform();
    world.Step(3);  // frames of 1/60 s: fixed steps of 0.02 s fall in the second and third
    const auto eased = [](float t) { return engine::EvaluateEase(engine::kDefaultEase, t); };
    // Update sees the fixed tween already at this frame's last step, the frame tween one frame behind.
    const std::vector<float> fixedSeen = {0.0f, eased(0.02f), eased(0.04f)};
    const std::vector<float> frameSeen = {0.0f, eased(1.0f / 60), eased(2.0f / 60)};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(watcher.firstSeen[i].x, fixedSeen[i], 1e-5f) << i;
        EXPECT_NEAR(watcher.secondSeen[i].x, frameSeen[i], 1e-5f) << i;
    }
}

TEST_F(TransformTweensTest, RotateScaleAndLocalMove) {
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    const glm::quat right = engine::LookRotation({1, 0, 0});
    Tween turn = TransformTweens::Rotate(child.GetTransform(), right, 0.1f).SetUpdate(UpdateKind::Fixed);
    TransformTweens::Scale(child.GetTransform(), 0.5f, 0.2f);
    TransformTweens::LocalMove(child.GetTransform(), {0, 2, 0}, 0.2f);
    world.StepSeconds(0.1);
    EXPECT_FALSE(turn.IsActive());
    EXPECT_NEAR(glm::distance(child.GetTransform().Forward(), vec3(1, 0, 0)), 0.0f, 1e-5f);
    world.StepSeconds(0.11);
    EXPECT_EQ(child.GetTransform().LocalScale(), vec3(0.5f));
    EXPECT_EQ(child.GetTransform().Position(), vec3(10, 2, 0));
}

TEST_F(TransformTweensTest, PathMovesTheWorldPositionFromWhereTheTransformIs) {
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& ball = GameObject::Create("ball");
    ball.GetTransform().SetParent(&parent.GetTransform(), false);  // at (10, 0, 0) in the world
    const std::vector<vec3> points = {{12, 0, 2}, {10, 0, 1}, {11, 0, 2}, {14, 1, 2}, {13, 0, 2}, {14, 0, 2}};
    Tween path = TransformTweens::Path(ball.GetTransform(), points, 4.0f).SetSpeedBased();
    world.Step(1);
    const float duration = path.Duration();
    EXPECT_GT(duration, 1.2f);  // the path is longer than its straight chords (about 5.1)
    world.StepSeconds(duration);
    EXPECT_FALSE(path.IsActive());
    EXPECT_EQ(ball.GetTransform().Position(), vec3(14, 1, 2));
    EXPECT_EQ(ball.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));  // no turning along the path
}

TEST_F(TransformTweensTest, ATweenMadeInUpdateRunsInThatFramesTweenStage) {
    auto& mover = GameObject::Create("mover").AddComponent<Mover>();
    world.Step(1);
    EXPECT_NEAR(mover.GetTransform().Position().x, 6.0f / 60, 1e-5f);
}

TEST_F(TransformTweensTest, DestroyedTargetKillsItsTweenSilently) {
    GameObject& ball = GameObject::Create("ball");
    bool completed = false;
    Tween move = TransformTweens::Move(ball.GetTransform(), {6, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    Tween scale = TransformTweens::Scale(ball.GetTransform(), 2.0f, 0.5f);
    world.Step(5);
    engine::Destroy(&ball);
    world.Step(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty());
    EXPECT_EQ(engine::TweenService::Current().ActiveCount(), 0u);
}

}  // namespace
