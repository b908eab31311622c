#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/platform/headless/headless_world.h"

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Math, LookRotationAndEulerConventions) {
    glm::quat q = engine::LookRotation({1, 0, 0});
    ExpectNear(q * engine::kForward, {1, 0, 0});
    ExpectNear(q * engine::kRight, {0, 0, -1});  // right = normalize(cross(up, f))
    ExpectNear(engine::EulerDegrees({0, 90, 0}) * engine::kForward, {1, 0, 0});
    ExpectNear(engine::EulerDegrees({90, 0, 0}) * engine::kForward, {0, -1, 0});
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 45, 5)}) {
        ExpectNear(engine::ToEulerDegrees(engine::EulerDegrees(e)), e);
    }
    EXPECT_NEAR(engine::AngleBetween({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    ExpectNear(engine::FromToRotation({0, 0, 1}, {0, 0, -1}) * glm::vec3(0, 0, 1), {0, 0, -1});
}

TEST(Transform, ParentingKeepsWorldPoseOrLocalValues) {
    engine::HeadlessWorld world;
    world.CreateScene();
    auto& parent = engine::GameObject::Create("p").GetTransform();
    auto& child = engine::GameObject::Create("c").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(engine::EulerDegrees({0, 90, 0}));
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({10, 0, 5});

    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 5});
    ExpectNear(child.LocalPosition(), {-2.5f, 0, 0});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    ExpectNear(child.Forward(), {0, 0, 1});

    child.SetParent(nullptr, false);
    ExpectNear(child.Position(), {-2.5f, 0, 0});
    child.SetParent(&parent, false);
    ExpectNear(child.Position(), {10, 0, 5});
    ExpectNear(parent.TransformPoint({1, 0, 0}), {10, 0, -2});
    ExpectNear(parent.InverseTransformPoint({10, 0, -2}), {1, 0, 0});
    ExpectNear(parent.TransformDirection({1, 0, 0}), {0, 0, -1});
    EXPECT_THROW(parent.SetParent(&child), engine::NotSupportedError);
    EXPECT_EQ(parent.Find("c"), &child);
}

}  // namespace
