#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "game/ui/bone_attacher.h"
#include "game/ui/presentation_types.h"

namespace {

class BoneAttacherTest : public ::testing::Test {
protected:
    BoneAttacherTest() {
        RegisterPresentationTypes();
        world.CreateScene();
        bone = &engine::GameObject::Create("Ball").GetTransform();
        bone->SetPosition({1, 2, 3});
        bone->SetEulerAngles({0, 90, 0});
        trail = &engine::GameObject::Create("Trail").AddComponent<BoneAttacher>();
    }

    engine::HeadlessWorld world;
    engine::Transform* bone = nullptr;
    BoneAttacher* trail = nullptr;
};

TEST_F(BoneAttacherTest, FollowsPositionAndRotationOrPositionOnly) {
    trail->Bone = bone;
    world.Step();
    EXPECT_EQ(trail->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(glm::dot(trail->GetTransform().Rotation(), bone->Rotation()), 1.0f, 1e-5f);

    trail->SyncRotation = false;
    trail->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    bone->SetPosition({4, 5, 6});
    world.Step();
    EXPECT_EQ(trail->GetTransform().Position(), glm::vec3(4, 5, 6));
    EXPECT_EQ(trail->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(BoneAttacherTest, WithoutABoneFailsAndTheEngineLogsItOnce) {
    world.Step(2);
    const std::string line =
        std::string("Exception in BoneAttacher.LateUpdate of 'Trail': ") + engine::NullReferenceError::kDefaultMessage;
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error), (std::vector<std::string>{line}));
}

}  // namespace
