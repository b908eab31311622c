#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/ambient_motion.h"
#include "game/levels/levels_types.h"

namespace {

// A location's touch of motion swings and pulses while the ball rolls, then
// fades out and rests exactly where it began, changing nothing from then on;
// without a game root (no rolling ever) it never moves at all.
TEST(AmbientMotion, MovesOnlyWhileTheBallRollsAndComesBackToRest) {
    RegisterLevelsTypes();
    engine::HeadlessWorld world;
    world.CreateScene();
    auto& glints = engine::GameObject::Create("Glints");
    glints.GetTransform().SetLocalPosition({1, 2, 3});
    engine::Material shared("Glint");
    shared.SetColor({1, 1, 1, 0.5f});
    glints.AddComponent<engine::MeshRenderer>().SetSharedMaterial(&shared);
    auto& motion = glints.AddComponent<AmbientMotion>();
    motion.Sway = {0.6f, 0, 0};
    motion.Period = 2.0f;
    motion.Pulse = 0.5f;
    world.Step(30);
    EXPECT_EQ(glints.GetTransform().LocalPosition(), glm::vec3(1, 2, 3)) << "no game root: at rest";

    const engine::Material& own = *glints.GetComponent<engine::MeshRenderer>()->MaterialFor(0);
    float widest = 0.0f, faintest = 1.0f;
    for (int i = 0; i < 120; ++i) {
        motion.Advance(1.0f / 60, true);
        widest = std::max(widest, std::abs(glints.GetTransform().LocalPosition().x - 1.0f));
        faintest = std::min(faintest, own.Color().a);
    }
    EXPECT_GT(widest, 0.5f);
    EXPECT_LT(faintest, 0.3f);
    EXPECT_EQ(shared.Color().a, 0.5f) << "the shared material is left alone";

    int moving = 0;
    glm::vec3 last = glints.GetTransform().LocalPosition();
    for (int i = 0; i < 120; ++i) {
        motion.Advance(1.0f / 60, false);
        moving += glints.GetTransform().LocalPosition() != last;
        last = glints.GetTransform().LocalPosition();
    }
    EXPECT_GT(moving, 10);
    EXPECT_LE(moving, 31) << "it fades out within half a second";
    EXPECT_EQ(glints.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(own.Color().a, 0.5f);
    EXPECT_EQ(motion.Weight(), 0.0f);
}

}  // namespace
