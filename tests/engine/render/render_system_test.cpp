#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/owned_assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_lighting.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::MeshRenderer;
using engine::ObjectId;

engine::NullRenderBackend& Recorder() { return *engine::RenderSystem::Current().NullBackend(); }

MeshRenderer& Block(const char* name, glm::vec3 position, engine::Mesh& mesh, engine::Material* material = nullptr) {
    auto& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    auto& renderer = go.AddComponent<MeshRenderer>();
    renderer.SetMesh(&mesh);
    renderer.SetSharedMaterial(material);
    return renderer;
}

Camera& CameraAt(const char* name, glm::vec3 position, glm::vec3 lookAt) {
    auto& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    go.GetTransform().LookAt(lookAt);
    return go.AddComponent<Camera>();
}

// A preview stage: a disabled camera that renders once into a texture and
// sees its own block, not the neighbouring stage 50 units away.
TEST(RenderSystem, OneOffRenderDrawsIntoItsTextureOnce) {
    engine::HeadlessWorld world;
    world.CreateScene();
    auto& cube = engine::OwnedAssets::Create<engine::Mesh>("Cube", engine::MeshBuilder::Box());
    auto& own = Block("own", {5000, 0, 0}, cube);
    Block("neighbour", {5050, 0, 0}, cube);
    auto& camera = CameraAt("stage camera", {5000, 4, -6}, {5000, 0, 0});
    camera.SetFieldOfView(30.0f);
    camera.SetEnabled(false);
    world.Step();

    auto& texture = engine::OwnedAssets::Create<engine::RenderTexture>(512, 512, 0);
    EXPECT_EQ(texture.RenderCount(), 0);
    camera.SetEnabled(true);
    camera.SetTargetTexture(&texture);
    camera.Render();
    camera.SetEnabled(false);

    EXPECT_EQ(texture.RenderCount(), 1);
    EXPECT_EQ(texture.LastRenderFrame(), engine::Time::FrameCount());
    EXPECT_EQ(texture.LastCamera(), &camera);
    ASSERT_EQ(Recorder().Views().size(), 1u);
    const auto& view = Recorder().Views().front();
    EXPECT_EQ(view.target, texture.Id());
    EXPECT_EQ(view.size, glm::ivec2(512, 512));
    EXPECT_EQ(view.sources, std::vector<ObjectId>{own.Id()});

    world.Step(3);  // headless frames draw nothing, and the camera is disabled anyway
    EXPECT_EQ(texture.RenderCount(), 1);
    EXPECT_EQ(Recorder().TotalViews(), 1u);
}

class DrawingPlatform : public engine::HeadlessPlatform {
public:
    bool Renders() const override { return true; }
};

class RenderFrames : public ::testing::Test {
protected:
    engine::ScopedLogCapture log;
    engine::Engine engine{std::make_unique<DrawingPlatform>()};
    engine::Scene& scene = engine::SceneManager::CreateScene("Test");
    engine::Mesh& cube = engine::OwnedAssets::Create<engine::Mesh>("Cube", engine::MeshBuilder::Box());
};

// A new backend (made again after the graphics context was lost) holds none
// of the old one's pictures: its first frame draws every render texture
// again with the camera that drew it last, once, before the screen.
TEST_F(RenderFrames, ANewBackendDrawsTheRenderTexturesAgainInItsFirstFrame) {
    auto& own = Block("own", {5000, 0, 0}, cube);
    auto& camera = CameraAt("stage camera", {5000, 4, -6}, {5000, 0, 0});
    auto& texture = engine::OwnedAssets::Create<engine::RenderTexture>(64, 64, 0);
    camera.SetTargetTexture(&texture);
    camera.Render();
    camera.SetEnabled(false);
    auto& gone = engine::OwnedAssets::Create<engine::RenderTexture>(64, 64, 0);
    auto& goneCamera = CameraAt("gone camera", {0, 4, -6}, {0, 0, 0});
    goneCamera.SetTargetTexture(&gone);
    goneCamera.Render();
    engine::Destroy(&goneCamera.GetGameObject());
    engine.Frame(1.0 / 60.0);

    engine::RenderSystem::Current().SetBackend(nullptr);
    engine.Frame(1.0 / 60.0);
    ASSERT_EQ(Recorder().Views().size(), 1u) << "only the live texture with a live camera";
    EXPECT_EQ(Recorder().Views().front().target, texture.Id());
    EXPECT_EQ(Recorder().Views().front().sources, std::vector<ObjectId>{own.Id()});
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Recorder().TotalViews(), 1u) << "once";
}

TEST_F(RenderFrames, EnabledCamerasDrawTargetsFirstThenByDrawOrder) {
    auto& main = CameraAt("main", {0, 0, -10}, {0, 0, 0});
    main.SetIsMain(true);
    auto& under = CameraAt("under", {0, 0, -10}, {0, 0, 0});
    under.SetDrawOrder(-1.0f);
    auto& texture = engine::OwnedAssets::Create<engine::RenderTexture>(64, 64, 16);
    auto& toTexture = CameraAt("to texture", {0, 0, -10}, {0, 0, 0});
    toTexture.SetTargetTexture(&texture);
    toTexture.SetDrawOrder(5.0f);
    CameraAt("off", {0, 0, -10}, {0, 0, 0}).SetEnabled(false);

    engine.Frame(1.0 / 60.0);

    EXPECT_EQ(Recorder().FramesBegun(), 1);
    EXPECT_EQ(Recorder().FramesEnded(), 1);
    std::vector<std::string> order;
    for (const auto& v : Recorder().Views()) order.push_back(v.cameraName);
    EXPECT_EQ(order, (std::vector<std::string>{"to texture", "under", "main"}));
    EXPECT_EQ(texture.RenderCount(), 1);
    EXPECT_EQ(Recorder().Views().back().size, glm::ivec2(1080, 1920));
}

TEST_F(RenderFrames, ViewsCullByLayerAndVolumeAndDrawBlendedItemsFarthestFirst) {
    auto& glass = engine::OwnedAssets::Create<engine::Material>("Glass");
    glass.SetBlend(engine::BlendMode::Alpha);
    auto& nearGlass = Block("near glass", {0, 0, -5}, cube, &glass);
    auto& farGlass = Block("far glass", {0, 0, 5}, cube, &glass);
    auto& solid = Block("solid", {0, 0, 8}, cube);
    auto& hidden = Block("on layer 3", {1, 0, 0}, cube);
    hidden.GetGameObject().SetLayer(3);
    Block("behind the camera", {0, 0, -20}, cube);
    Block("beyond far plane", {0, 0, 200}, cube);
    auto& camera = CameraAt("main", {0, 0, -10}, {0, 0, 0});
    camera.SetFarClipPlane(100.0f);
    camera.SetLayerMask(~(1 << 3));

    engine.Frame(1.0 / 60.0);

    ASSERT_EQ(Recorder().Views().size(), 1u);
    EXPECT_EQ(Recorder().Views().front().sources,
              (std::vector<ObjectId>{solid.Id(), farGlass.Id(), nearGlass.Id()}));
}

TEST_F(RenderFrames, ViewsAreLitByTheFirstEnabledLightAndTheAmbientLight) {
    auto& camera = CameraAt("main", {0, 0, -10}, {0, 0, 0});
    EXPECT_EQ(engine::RenderSystem::Current().BuildView(camera).lighting.light, glm::vec3(0.0f));

    auto& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    light.SetIntensity(2.0f);
    GameObject::Create("Second").AddComponent<engine::Light>();
    engine::SceneLighting::SetAmbient({0.1f, 0.2f, 0.3f, 1.0f});

    engine::ViewLighting lit = engine::RenderSystem::Current().BuildView(camera).lighting;
    EXPECT_NEAR(lit.direction.y, -1.0f, 1e-5f);  // pitched 90 degrees: shining straight down
    EXPECT_EQ(lit.light, glm::vec3(2.0f, 1.0f, 0.5f));
    EXPECT_EQ(lit.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
}

}  // namespace
