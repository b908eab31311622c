#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/objects.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/camera.h"

namespace {

using engine::Camera;
using engine::GameObject;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct ScreenCase {
    glm::ivec2 screen;
    float fieldOfView;
};

class CameraProjection : public ::testing::TestWithParam<ScreenCase> {
protected:
    engine::HeadlessWorld world{engine::HeadlessOptions{.screenSize = GetParam().screen}};
    engine::Scene& scene = world.CreateScene();
    Camera& camera = [] () -> Camera& {
        auto& go = GameObject::Create("Main Camera");
        go.GetTransform().SetPosition({1.0f, 12.0f, -9.0f});
        go.GetTransform().SetEulerAngles({50.0f, 20.0f, 0.0f});
        return go.AddComponent<Camera>();
    }();
    void SetUp() override { camera.SetFieldOfView(GetParam().fieldOfView); }
};

TEST_P(CameraProjection, RaysAndScreenPointsAreInverses) {
    glm::vec2 size(GetParam().screen);
    const glm::vec2 pixels[] = {{0, 0}, size, size * 0.5f, {size.x * 0.1f, size.y * 0.8f}, {size.x, 0}};
    for (glm::vec2 pixel : pixels) {
        engine::Ray ray = camera.ScreenPointToRay(pixel);
        glm::vec3 world = ray.GetPoint(25.0f);
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, pixel.x, 0.05f);
        EXPECT_NEAR(screen.y, pixel.y, 0.05f);
        // The depth is measured along the view direction, not along the ray.
        float depth = glm::dot(world - camera.GetTransform().Position(), camera.GetTransform().Forward());
        EXPECT_NEAR(screen.z, depth, 1e-3f);
        ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
        // The ray starts on the near plane.
        float originDepth = glm::dot(ray.origin - camera.GetTransform().Position(), camera.GetTransform().Forward());
        EXPECT_NEAR(originDepth, camera.NearClipPlane(), 1e-4f);
    }
}

TEST_P(CameraProjection, ScreenEdgesLieOnTheFieldOfView) {
    glm::vec2 size(GetParam().screen);
    const auto& t = camera.GetTransform();
    ExpectNear(camera.ScreenPointToRay(size * 0.5f).direction, t.Forward(), 1e-5f);
    float vertical = engine::AngleBetween(camera.ScreenPointToRay(glm::vec2(size.x * 0.5f, size.y)).direction, t.Forward());
    EXPECT_NEAR(vertical * 2.0f, GetParam().fieldOfView, 1e-2f);
    float horizontal = engine::AngleBetween(camera.ScreenPointToRay(glm::vec2(0.0f, size.y * 0.5f)).direction, t.Forward());
    EXPECT_NEAR(horizontal * 2.0f, camera.HorizontalFieldOfView(), 1e-2f);
    EXPECT_NEAR(camera.HorizontalFieldOfView(),
                Camera::VerticalToHorizontalFieldOfView(GetParam().fieldOfView, size.x / size.y), 1e-4f);
    EXPECT_NEAR(Camera::HorizontalToVerticalFieldOfView(camera.HorizontalFieldOfView(), camera.Aspect()),
                GetParam().fieldOfView, 1e-3f);
}

// The matrices handed to a backend must put a point where WorldToScreenPoint says.
TEST_P(CameraProjection, MatricesAgreeWithScreenPoints) {
    glm::vec3 world = camera.ScreenPointToRay(glm::vec2(100.0f, 300.0f)).GetPoint(40.0f);
    glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    glm::vec2 pixel = (ndc + 1.0f) * 0.5f * glm::vec2(GetParam().screen);
    EXPECT_NEAR(pixel.x, 100.0f, 0.05f);
    EXPECT_NEAR(pixel.y, 300.0f, 0.05f);
    EXPECT_GT(clip.w, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(ScreensAndFieldsOfView, CameraProjection,
                         ::testing::Values(ScreenCase{{1080, 1920}, 60.0f}, ScreenCase{{1920, 1080}, 122.55f},
                                           ScreenCase{{720, 1280}, 35.0f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::to_string(info.param.screen.x) + "x" + std::to_string(info.param.screen.y) +
                                    "_fov" + std::to_string(static_cast<int>(info.param.fieldOfView));
                         });

TEST(Camera, ScreenAxesFollowTheCameraAndEveryPointProjectsFinitely) {
    engine::HeadlessWorld world{engine::HeadlessOptions{.screenSize = {1000, 2000}}};
    world.CreateScene();
    auto& camera = GameObject::Create("cam").AddComponent<Camera>();
    glm::vec3 upRight = camera.WorldToScreenPoint({1.0f, 1.0f, 10.0f});
    EXPECT_GT(upRight.x, 500.0f);
    EXPECT_GT(upRight.y, 1000.0f);
    EXPECT_FLOAT_EQ(upRight.z, 10.0f);
    EXPECT_GT(camera.ScreenPointToRay(glm::vec2(900.0f, 100.0f)).direction.x, 0.0f);

    glm::vec3 inPlane = camera.WorldToScreenPoint({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
    EXPECT_FLOAT_EQ(inPlane.z, 0.0f);
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 0.0f);
}

TEST(Camera, AspectComesFromTheTargetTextureWhenItHasOne) {
    engine::HeadlessWorld world{engine::HeadlessOptions{.screenSize = {1080, 1920}}};
    world.CreateScene();
    auto& camera = GameObject::Create("cam").AddComponent<Camera>();
    EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
    engine::RenderTexture texture(512, 256, 0);
    camera.SetTargetTexture(&texture);
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(512, 256));
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    world.Platform().SetScreenSize({800, 600});
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
}

// A kept horizontal field of view carried from a landscape design screen to other screens.
TEST(Camera, FieldOfViewConversionsKeepTheHorizontalView) {
    float horizontal = Camera::VerticalToHorizontalFieldOfView(60.0f, 1280.0f / 720.0f);
    EXPECT_NEAR(horizontal, 91.49f, 0.01f);
    EXPECT_NEAR(Camera::HorizontalToVerticalFieldOfView(horizontal, 720.0f / 1280.0f), 122.55f, 0.01f);
    EXPECT_NEAR(Camera::HorizontalToVerticalFieldOfView(horizontal, 1920.0f / 1080.0f), 60.0f, 1e-3f);
}

TEST(Camera, FieldOfViewStaysInItsRange) {
    engine::HeadlessWorld world;
    world.CreateScene();
    auto& camera = GameObject::Create("cam").AddComponent<Camera>();
    camera.SetFieldOfView(200.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), Camera::kMaxFieldOfView);
    camera.SetFieldOfView(-1.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), Camera::kMinFieldOfView);
    camera.SetFieldOfView(std::nanf(""));
    EXPECT_FLOAT_EQ(camera.FieldOfView(), Camera::kMinFieldOfView);
}

TEST(Camera, MainIsTheFirstEnabledFlaggedCameraOnAnActiveObject) {
    engine::HeadlessWorld world;
    world.CreateScene();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& preview = GameObject::Create("Preview").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);  // not flagged

    auto& first = GameObject::Create("Main Camera");
    auto& main = first.AddComponent<Camera>();
    main.SetIsMain(true);
    auto& second = GameObject::Create("Other").AddComponent<Camera>();
    second.SetIsMain(true);
    EXPECT_EQ(Camera::Main(), &main);

    first.SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetActive(true);  // enabled again, after `second`
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &main);

    engine::Ref<Camera> held = Camera::Main();
    engine::Destroy(&first);
    world.Step();
    EXPECT_TRUE(held.IsEmpty());
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)preview;
}

}  // namespace
