// The camera's motion over its framing: the settle at level start, taking
// over a new framing at any time, and the win's punch, each over several
// frames and each ending exactly where the framing put the camera.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "game/ui/camera_motion.h"

namespace {

class CameraMotionTest : public ::testing::Test {
protected:
    CameraMotionTest() {
        auto& camera = engine::GameObject::Create("Main Camera", &scene);
        t = &camera.GetTransform();
        t->SetPosition(framed);
        t->SetRotation(glm::quat(glm::radians(glm::vec3(49, 0, 0))));
        CameraMotion::SettleNextLevel();
        motion = &camera.AddComponent<CameraMotion>();
    }
    // Frames until the camera rests; how many it moved in.
    int MovingFrames(int limit = 200) {
        int moving = 0;
        glm::vec3 last = t->Position();
        for (int i = 0; i < limit; ++i) {
            world.Step();
            if (t->Position() != last) ++moving;
            last = t->Position();
        }
        return moving;
    }

    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
    const glm::vec3 framed{5, 22, -16};
    engine::Transform* t = nullptr;
    CameraMotion* motion = nullptr;
};

TEST_F(CameraMotionTest, SettlesInFromFurtherBackAndRestsExactlyOnTheFraming) {
    world.Step();
    const float startDistance = glm::length(t->Position() - glm::vec3(5, 0, 3));
    EXPECT_GT(startDistance, glm::length(framed - glm::vec3(5, 0, 3)) + 1.0f) << "it starts further out";
    EXPECT_GE(MovingFrames(), 30);
    EXPECT_EQ(t->Position(), framed);
    EXPECT_EQ(MovingFrames(60), 0) << "at rest it stays still";
}

TEST_F(CameraMotionTest, AFirstPressEndsTheSettleAtOnce) {
    world.Step(5);
    ASSERT_NE(t->Position(), framed);
    world.Platform().PointerDown({500, 500});
    world.Step();
    EXPECT_EQ(t->Position(), framed);
    world.Platform().PointerUp({500, 500});
    EXPECT_EQ(MovingFrames(60), 0);
}

TEST_F(CameraMotionTest, ANewFramingDuringTheSettleIsWhereItEnds) {
    world.Step(10);
    const glm::vec3 reframed{5, 30, -22};
    t->SetPosition(reframed);
    MovingFrames();
    EXPECT_EQ(t->Position(), reframed);
}

TEST_F(CameraMotionTest, TheWinPunchPushesInAndComesBack) {
    MovingFrames();
    motion->Punch();
    float closest = 1e9f;
    int moving = 0;
    glm::vec3 last = t->Position();
    for (int i = 0; i < 40; ++i) {
        world.Step();
        closest = std::min(closest, glm::length(t->Position() - glm::vec3(5, 0, 3)));
        moving += t->Position() != last;
        last = t->Position();
    }
    EXPECT_LT(closest, glm::length(framed - glm::vec3(5, 0, 3)) - 0.5f);
    EXPECT_GE(moving, 10);
    EXPECT_EQ(t->Position(), framed);
}

}  // namespace
