#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/camera.h"
#include "game/ui/presentation_types.h"
#include "game/ui/vert_minus_camera_fov.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

class VertMinusCameraFov : public ::testing::Test {
protected:
    explicit VertMinusCameraFov(glm::ivec2 screen = {1280, 720}) : world(engine::HeadlessOptions{screen}) {
        RegisterPresentationTypes();
        world.CreateScene();
        auto& go = engine::GameObject::Create("Camera");
        camera = &go.AddComponent<engine::Camera>();
        camera->SetFieldOfView(45.0f);  // as set in the editor for the design screen
        keeper = &go.AddComponent<VertMinusCameraFOV>();
        keeper->camera = camera;
    }
    void Resize(glm::ivec2 size) {
        world.Platform().SetScreenSize(size);
        world.Step();
    }

    engine::HeadlessWorld world;
    engine::Camera* camera = nullptr;
    VertMinusCameraFOV* keeper = nullptr;
};

TEST_F(VertMinusCameraFov, KeepsTheDesignHorizontalFieldOfViewOnEveryScreenShape) {
    world.Step();
    // At the design size the editor's value stays, whatever it is.
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
    EXPECT_NEAR(keeper->HorizontalFieldOfViewRadians() * kRadToDeg, 91.49f, 0.01f);

    struct Case {
        glm::ivec2 screen;
        float vertical;
        float tolerance;
    };
    const Case cases[] = {
        {{720, 1280}, 122.55f, 0.05f},
        {{1920, 1080}, 60.0f, 1e-4f},
        {{1080, 1920}, 122.55f, 0.05f},
        {{1280, 720}, 60.0f, 1e-4f},  // back at the design size: the design value, not the editor's
    };
    for (const Case& c : cases) {
        Resize(c.screen);
        EXPECT_NEAR(camera->FieldOfView(), c.vertical, c.tolerance) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(VertMinusCameraFov, KeepingTheDesignHeightLimitsOnlyScreensWiderThanTheDesign) {
    keeper->designTimeWidth = 1080;
    keeper->designTimeHeight = 1920;
    keeper->keepDesignHeightOnWiderScreens = true;
    world.Step();
    struct Case {
        glm::ivec2 screen;
        float vertical;
        float tolerance;
    };
    const Case cases[] = {
        {{1080, 2520}, 74.31f, 0.05f},   // narrower (9:21): the width is kept, as without the flag
        {{1536, 2048}, 60.0f, 1e-4f},   // a 3:4 tablet: wider, the design height
        {{1920, 1080}, 60.0f, 1e-4f},   // landscape: wider, the design height
    };
    for (const Case& c : cases) {
        Resize(c.screen);
        EXPECT_NEAR(camera->FieldOfView(), c.vertical, c.tolerance) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(VertMinusCameraFov, IgnoresChangesToTheDesignValuesAfterItsFirstFrame) {
    world.Step();
    keeper->designTimeVerticalFieldOfView = 90.0f;
    keeper->designTimeWidth = 720;
    Resize({1920, 1080});
    EXPECT_NEAR(camera->FieldOfView(), 60.0f, 1e-4f);
}

TEST_F(VertMinusCameraFov, WithoutACameraFailsOnlyWhenTheScreenSizeChanges) {
    keeper->camera = nullptr;
    world.Step(3);
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty());
    Resize({720, 1280});
    EXPECT_TRUE(world.Log().Has(std::string("Exception in VertMinusCameraFOV.Update of 'Camera': ") +
                                engine::NullReferenceError::kDefaultMessage));
}

}  // namespace
