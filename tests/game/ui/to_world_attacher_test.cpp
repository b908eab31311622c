#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/camera.h"
#include "game/ui/presentation_types.h"
#include "game/ui/to_world_attacher.h"

namespace {

// The main camera stands at the origin and looks along +z, so a point straight
// ahead projects onto the centre of the 1080 x 1920 screen, its distance as z.
class ToWorldAttacher : public ::testing::Test {
protected:
    ToWorldAttacher() {
        RegisterPresentationTypes();
        world.CreateScene();
        auto& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
        camera.SetIsMain(true);
        mainCamera = &camera;
        label = &engine::GameObject::Create("Label").AddComponent<UI::ToWorldAttacher>();
    }
    glm::vec3 LabelPosition() const { return label->GetTransform().Position(); }

    engine::HeadlessWorld world;
    engine::Camera* mainCamera = nullptr;
    UI::ToWorldAttacher* label = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(ToWorldAttacher, FollowsAFixedPointOverATransformWithTheOffsetAdded) {
    auto& followed = engine::GameObject::Create("Ball").GetTransform();
    followed.SetPosition({0, 0, 40});
    label->SetAttachedTransform(&followed);
    world.Step();
    ExpectNear(LabelPosition(), {540, 960, 40});

    label->SetAttachedPosition(glm::vec3(0, 0, 10));
    label->SetOffset({0, 0, 5});
    world.Step();
    ExpectNear(LabelPosition(), {540, 960, 15});

    // A point off the axis lands off the centre, on the same side.
    label->SetAttachedPosition(glm::vec3(1, 1, 10));
    label->SetOffset({0, 0, 0});
    world.Step();
    EXPECT_GT(LabelPosition().x, 540);
    EXPECT_GT(LabelPosition().y, 960);
}

TEST_F(ToWorldAttacher, DoesNothingWithNothingToFollowOrAGoneTransform) {
    label->GetTransform().SetPosition({7, 8, 0});
    world.Step();
    ExpectNear(LabelPosition(), {7, 8, 0});

    auto& followed = engine::GameObject::Create("Gone");
    label->SetAttachedTransform(&followed.GetTransform());
    engine::DestroyImmediate(&followed);
    world.Step(2);
    ExpectNear(LabelPosition(), {7, 8, 0});
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty());
}

TEST_F(ToWorldAttacher, TakesTheMainCameraWhenEnabledAndFailsWithoutOne) {
    label->SetAttachedPosition(glm::vec3(0, 0, 10));
    mainCamera->GetGameObject().SetActive(false);
    label->SetEnabled(false);
    label->SetEnabled(true);  // no main camera now
    world.Step();
    EXPECT_TRUE(world.Log().Has(std::string("Exception in ToWorldAttacher.LateUpdate of 'Label': ") +
                                engine::NullReferenceError::kDefaultMessage));
}

}  // namespace
