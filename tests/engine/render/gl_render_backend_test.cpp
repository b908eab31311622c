// The GL backend on a real GLES 3.0 context (SDL's offscreen driver, Mesa):
// depth in render textures, clipped screen batches, and the mesh cache.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_texture.h"

namespace {

class GlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        backend = std::make_unique<engine::GlRenderBackend>();
    }
    void TearDown() override {
        backend.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // A camera at the origin looking along +z, seeing x and y in [-1, 1].
    static engine::ViewDraw View(glm::ivec2 size, const engine::RenderTexture* target) {
        engine::ViewDraw view;
        view.target = target;
        view.size = size;
        view.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
        view.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
        view.backgroundColor = {0, 0, 0, 1};
        return view;
    }
    // A square quad of this material filling the view at depth z.
    engine::DrawItem Quad(const engine::Material& material, float z) {
        return engine::DrawItem{quad.get(), 0, &material, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, z)), 1};
    }
    static glm::ivec4 Pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    static std::unique_ptr<engine::Material> Unlit(glm::vec4 color) {
        auto m = std::make_unique<engine::Material>();
        m->SetLit(false);
        m->SetColor(color);
        return m;
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<engine::GlRenderBackend> backend;
    std::unique_ptr<engine::Mesh> quad = std::make_unique<engine::Mesh>("Quad", engine::MeshBuilder::Quad({2.5f, 2.5f}));
};

TEST_F(GlBackend, ATextureWithADepthBufferShowsTheNearFaceWhateverTheDrawOrder) {
    auto red = Unlit({1, 0, 0, 1}), blue = Unlit({0, 0, 1, 1});
    struct Case {
        int depthBits;
        glm::ivec4 centre;
    };
    // Near red first, far blue last: with depth the near face wins; without, the last drawn.
    for (const Case c : {Case{24, {255, 0, 0, 255}}, Case{0, {0, 0, 255, 255}}}) {
        SCOPED_TRACE(c.depthBits);
        engine::RenderTexture target(32, 32, c.depthBits);
        engine::ViewDraw view = View({32, 32}, &target);
        view.items = {Quad(*red, 2.0f), Quad(*blue, 5.0f)};
        backend->DrawView(view);
        EXPECT_EQ(Pixel(backend->ReadTexture(target), 32, 16, 16), c.centre);
    }
}

TEST_F(GlBackend, AClippedScreenBatchDrawsOnlyInsideItsRectangleOverTheScene) {
    backend->BeginFrame({64, 64});
    engine::ViewDraw view = View({64, 64}, nullptr);
    view.backgroundColor = {0, 0.5f, 0, 1};
    backend->DrawView(view);
    engine::ScreenBatch batch;
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(64, 0), glm::vec2(64, 64), glm::vec2(0, 64)})
        batch.vertices.push_back({p, {0, 0}, {1, 1, 1, 1}});
    batch.indices = {0, 1, 2, 0, 2, 3};
    batch.clip = true;
    batch.clipRect = {0, 0, 32, 64};
    backend->DrawScreen(batch);
    backend->EndFrame();

    glm::ivec2 size;
    std::vector<std::uint8_t> frame = backend->ReadFrame(size);
    ASSERT_EQ(size, glm::ivec2(64, 64));
    EXPECT_EQ(Pixel(frame, 64, 10, 32), glm::ivec4(255, 255, 255, 255));
    // Outside the clip: the scene (its green background, softly graded), not the batch's white.
    glm::ivec4 outside = Pixel(frame, 64, 50, 32);
    EXPECT_LT(outside.r, 80);
    EXPECT_GT(outside.g, outside.r + 60);
}

// The gradient is drawn between the opaque items and the blended ones, only
// where the opaque ones left the far plane: under an opaque item nothing of it
// shows, under a blended one it shows through. A dense screen takes no samples.
TEST_F(GlBackend, TheGradientFillsOnlyWhatTheOpaqueItemsLeaveAndShowsUnderBlendedOnes) {
    const int samples = backend->MsaaSamples();
    backend->BeginFrame({1080, 1920});
    EXPECT_EQ(backend->MsaaSamples(), engine::GlRenderSettings::kDenseScreenSamples);
    backend->EndFrame();

    auto red = Unlit({1, 0, 0, 1}), veil = Unlit({1, 1, 1, 0.5f});
    veil->SetBlend(engine::BlendMode::Alpha);
    backend->BeginFrame({64, 64});
    EXPECT_EQ(backend->MsaaSamples(), samples);
    engine::ViewDraw view = View({64, 64}, nullptr);
    view.backgroundColor = {0, 0.5f, 0, 1};
    engine::DrawItem left = Quad(*red, 2.0f);
    left.localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(-1.25f, 0, 2.0f));  // the left half
    view.items = {left, Quad(*veil, 5.0f)};  // the veil is behind the red half
    backend->DrawView(view);
    backend->EndFrame();

    glm::ivec2 size;
    std::vector<std::uint8_t> frame = backend->ReadFrame(size);
    EXPECT_EQ(Pixel(frame, 64, 10, 32), glm::ivec4(255, 0, 0, 255));
    // Half white over the green gradient: neither the bare gradient nor the bare veil.
    const glm::ivec4 right = Pixel(frame, 64, 54, 32);
    EXPECT_GT(right.r, 110);
    EXPECT_LT(right.r, 200);
    EXPECT_GT(right.g, right.r + 20);
}

// A coarser scene (a slow phone's setting) is drawn smaller and scaled up to
// the screen: the picture keeps its size and content, and the interface over
// it keeps its sharp edge, since it is drawn at the screen's own size.
TEST_F(GlBackend, ASceneDrawnAtAQuarterOfThePixelsFillsTheScreenUnderASharpInterface) {
    auto red = Unlit({1, 0, 0, 1});
    for (const bool multisample : {true, false}) {
        SCOPED_TRACE(multisample);
        backend->SetSceneScale(0.5f, multisample);
        backend->BeginFrame({64, 64});
        engine::ViewDraw view = View({64, 64}, nullptr);
        view.items = {Quad(*red, 2.0f)};
        backend->DrawView(view);
        engine::ScreenBatch batch;  // white over the left half, its edge at x = 31
        for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(31, 0), glm::vec2(31, 64), glm::vec2(0, 64)})
            batch.vertices.push_back({p, {0, 0}, {1, 1, 1, 1}});
        batch.indices = {0, 1, 2, 0, 2, 3};
        backend->DrawScreen(batch);
        backend->EndFrame();

        glm::ivec2 size;
        std::vector<std::uint8_t> frame = backend->ReadFrame(size);
        ASSERT_EQ(size, glm::ivec2(64, 64));
        EXPECT_EQ(Pixel(frame, 64, 30, 32), glm::ivec4(255, 255, 255, 255));
        EXPECT_EQ(Pixel(frame, 64, 31, 32), glm::ivec4(255, 0, 0, 255)) << "the interface's edge is not blurred";
        EXPECT_EQ(Pixel(frame, 64, 50, 10), glm::ivec4(255, 0, 0, 255)) << "the scene fills the screen";
    }
}

// The backend keeps its screen batches' room from frame to frame: a frame
// with fewer batches than the last shows only its own, with their own colours.
TEST_F(GlBackend, AFrameDrawsOnlyItsOwnScreenBatches) {
    auto half = [](int x, glm::vec4 color) {
        engine::ScreenBatch batch;
        for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(64, 0), glm::vec2(64, 64), glm::vec2(0, 64)})
            batch.vertices.push_back({p, {0, 0}, color});
        batch.indices = {0, 1, 2, 0, 2, 3};
        batch.clip = true;
        batch.clipRect = {x, 0, 32, 64};
        return batch;
    };
    auto frame = [&](std::initializer_list<engine::ScreenBatch> batches) {
        backend->BeginFrame({64, 64});
        backend->DrawView(View({64, 64}, nullptr));
        for (const engine::ScreenBatch& b : batches) backend->DrawScreen(b);
        backend->EndFrame();
        glm::ivec2 size;
        return backend->ReadFrame(size);
    };
    const glm::ivec4 white(255, 255, 255, 255), red(255, 0, 0, 255);
    std::vector<std::uint8_t> first = frame({half(0, {1, 1, 1, 1}), half(32, {1, 1, 1, 1})});
    EXPECT_EQ(Pixel(first, 64, 10, 32), white);
    EXPECT_EQ(Pixel(first, 64, 50, 32), white);
    std::vector<std::uint8_t> second = frame({half(0, {1, 0, 0, 1})});
    EXPECT_EQ(Pixel(second, 64, 10, 32), red);
    EXPECT_NE(Pixel(second, 64, 50, 32), white);
}

// A dense screen's frame goes straight onto the window (which has a depth
// buffer): its scene and interface show; a frame whose interface alone changed
// draws the scene again under it; an unchanged frame leaves the window as it is.
TEST_F(GlBackend, ADenseScreensFrameIsDrawnOntoTheWindowAndRedrawnWhenOnlyItsInterfaceChanges) {
    const glm::ivec2 dense(1000, 1600);
    backend.reset();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("dense", 0, 0, dense.x, dense.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    backend = std::make_unique<engine::GlRenderBackend>();

    auto red = Unlit({1, 0, 0, 1});
    engine::DrawItem left = Quad(*red, 2.0f);
    left.localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(-1.25f, 0, 2.0f));  // the left half
    auto frame = [&](glm::vec4 interfaceColor) {
        backend->BeginFrame(dense);
        engine::ViewDraw view = View(dense, nullptr);
        view.backgroundColor = {0, 0.5f, 0, 1};
        view.items = {left};
        backend->DrawView(view);
        engine::ScreenBatch batch;  // a strip along the bottom
        for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1000, 0), glm::vec2(1000, 100), glm::vec2(0, 100)})
            batch.vertices.push_back({p, {0, 0}, interfaceColor});
        batch.indices = {0, 1, 2, 0, 2, 3};
        backend->DrawScreen(batch);
        backend->EndFrame();
        glm::ivec2 size;
        std::vector<std::uint8_t> picture = backend->ReadFrame(size);
        EXPECT_EQ(size, dense);
        return picture;
    };
    const glm::ivec4 white(255, 255, 255, 255), blue(0, 0, 255, 255), redPixel(255, 0, 0, 255);
    for (const glm::vec4 colour : {glm::vec4(1, 1, 1, 1), glm::vec4(0, 0, 1, 1), glm::vec4(0, 0, 1, 1)}) {
        std::vector<std::uint8_t> picture = frame(colour);
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(dense.x) * dense.y * 4);
        EXPECT_TRUE(backend->DrawsOntoWindow());
        EXPECT_EQ(Pixel(picture, dense.x, 500, 50), colour.r > 0 ? white : blue);
        EXPECT_EQ(Pixel(picture, dense.x, 200, 800), redPixel);
        const glm::ivec4 right = Pixel(picture, dense.x, 800, 800);
        EXPECT_GT(right.g, right.r + 60) << "the gradient is drawn where the scene leaves the far plane";
    }
    EXPECT_FALSE(backend->LastFrameChanged());
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 0);
}

// Opaque items that stay as they are merge into one draw, whatever their
// meshes; one that moves is drawn apart, where it now is, and the merged
// buffer is not made again while it goes on moving.
TEST_F(GlBackend, SettledItemsOfManyMeshesMergeIntoOneDrawAndAMovingOneIsDrawnApart) {
    auto red = Unlit({1, 0, 0, 1}), green = Unlit({0, 1, 0, 1});
    engine::Mesh other("Other", engine::MeshBuilder::Quad({2.5f, 2.5f}));
    auto frame = [&](float redX) {
        backend->Invalidate();  // drawn even when it is the same as the last
        backend->BeginFrame({64, 64});
        engine::ViewDraw view = View({64, 64}, nullptr);
        engine::DrawItem left = Quad(*red, 2.0f), right = Quad(*green, 2.0f);
        left.localToWorld = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(redX, 0.5f, 2.0f)), glm::vec3(0.3f));
        right.mesh = &other;
        right.source = 2;
        right.localToWorld = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, -0.5f, 2.0f)), glm::vec3(0.3f));
        view.items = {left, right};
        backend->DrawView(view);
        backend->EndFrame();
        glm::ivec2 size;
        return backend->ReadFrame(size);
    };
    const glm::ivec4 redPixel(255, 0, 0, 255), greenPixel(0, 255, 0, 255);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        frame(-0.5f);
        // Two draws and the background until both have stayed put, then one and the background.
        EXPECT_EQ(backend->LastFrameStats().sceneDrawCalls, i < engine::GlMergedGeometry::kSettleFrames ? 3 : 2);
    }
    const int builds = backend->MergedGeometryBuilds();
    for (int i = 0; i < 3; ++i) {
        const float x = -0.5f + 0.1f * static_cast<float>(i + 1);
        std::vector<std::uint8_t> picture = frame(x);
        EXPECT_EQ(Pixel(picture, 64, static_cast<int>((x + 1.0f) * 32.0f), 48), redPixel);
        EXPECT_EQ(Pixel(picture, 64, 48, 16), greenPixel);
        EXPECT_EQ(backend->LastFrameStats().sceneDrawCalls, 3) << "the moving one apart, the still one merged";
    }
    EXPECT_EQ(backend->MergedGeometryBuilds(), builds + 1) << "made again once, when the red one started to move";
}

// Copies of one mesh are one instanced draw whatever their materials' colours,
// each in its own colour and place; blended copies keep their order (the
// farther first), so the nearer veil is the one on top.
TEST_F(GlBackend, CopiesOfOneMeshAreOneDrawEachInItsOwnColourAndBlendedOnesInOrder) {
    auto red = Unlit({1, 0, 0, 1}), green = Unlit({0, 1, 0, 1}), blue = Unlit({0, 0, 1, 1}), white = Unlit({1, 1, 1, 1});
    auto farVeil = Unlit({1, 0, 0, 0.5f}), nearVeil = Unlit({0, 0, 1, 0.5f});
    farVeil->SetBlend(engine::BlendMode::Alpha);
    nearVeil->SetBlend(engine::BlendMode::Alpha);
    auto at = [&](const engine::Material& material, glm::vec2 centre, float z) {
        engine::DrawItem item = Quad(material, z);
        item.localToWorld = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, z)), glm::vec3(0.3f));
        return item;
    };
    engine::RenderTexture target(32, 32, 24);
    backend->BeginFrame({32, 32});
    engine::ViewDraw view = View({32, 32}, &target);
    view.items = {at(*red, {-0.5f, -0.5f}, 2), at(*green, {0.5f, -0.5f}, 3), at(*blue, {-0.5f, 0.5f}, 4),
                  at(*white, {0.5f, 0.5f}, 5), Quad(*farVeil, 8), Quad(*nearVeil, 7)};
    view.items.back().localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.9f, 7));  // over the bottom edge only
    view.items[4].localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.9f, 8));
    backend->DrawView(view);
    backend->EndFrame();
    EXPECT_EQ(backend->LastFrameStats().drawCalls, 2);
    EXPECT_EQ(backend->LastFrameStats().instances, 6);

    std::vector<std::uint8_t> picture = backend->ReadTexture(target);
    EXPECT_EQ(Pixel(picture, 32, 8, 12), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(picture, 32, 24, 12), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(Pixel(picture, 32, 8, 24), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(Pixel(picture, 32, 24, 24), glm::ivec4(255, 255, 255, 255));
    // Blue at half over (red at half over black): (64, 0, 128); the other order would give (128, 0, 64).
    const glm::ivec4 veils = Pixel(picture, 32, 16, 1);
    EXPECT_NEAR(veils.r, 64, 2);
    EXPECT_EQ(veils.g, 0);
    EXPECT_NEAR(veils.b, 128, 2);
}

TEST_F(GlBackend, AChangedMeshIsDrawnAsItIsNowAndADestroyedOnesCopyGoesAtTheEndOfTheFrame) {
    auto white = Unlit({1, 1, 1, 1});
    engine::RenderTexture target(16, 16, 24);
    auto draw = [&] {
        backend->BeginFrame({16, 16});
        engine::ViewDraw view = View({16, 16}, &target);
        view.items = {Quad(*white, 2.0f)};
        backend->DrawView(view);
        backend->EndFrame();
        return Pixel(backend->ReadTexture(target), 16, 8, 8);
    };
    EXPECT_EQ(draw(), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(backend->CachedMeshes(), 1u);

    // Moved off the centre: the next draw uploads it again.
    quad->SetData([&] {
        engine::MeshData d = engine::MeshBuilder::Quad({0.5f, 0.5f});
        for (auto& p : d.positions) p += glm::vec3(0.6f, 0.6f, 0.0f);
        return d;
    }());
    EXPECT_EQ(draw(), glm::ivec4(0, 0, 0, 255));

    quad.reset();
    backend->BeginFrame({16, 16});
    backend->EndFrame();
    EXPECT_EQ(backend->CachedMeshes(), 0u);
}

}  // namespace

// Between two scenes a frame may have no camera and no interface: the picture
// shown stays (not a black frame) until something draws again. The very first
// frame has nothing to keep.
TEST_F(GlBackend, AFrameWithNothingForTheScreenKeepsThePictureShown) {
    auto frame = [&](const engine::Material* material) {
        backend->BeginFrame({64, 64});
        if (material) {
            engine::ViewDraw view = View({64, 64}, nullptr);
            view.items.push_back(Quad(*material, 5));
            backend->DrawView(view);
        }
        backend->EndFrame();
        glm::ivec2 size;
        return backend->ReadFrame(size);
    };
    const glm::ivec4 black(0, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    EXPECT_EQ(Pixel(frame(nullptr), 64, 32, 32), black);
    EXPECT_TRUE(backend->LastFrameChanged());
    auto greenMaterial = Unlit({0, 1, 0, 1});
    EXPECT_EQ(Pixel(frame(greenMaterial.get()), 64, 32, 32), green);
    EXPECT_EQ(Pixel(frame(nullptr), 64, 32, 32), green);
    EXPECT_FALSE(backend->LastFrameChanged());
    auto blueMaterial = Unlit({0, 0, 1, 1});
    EXPECT_EQ(Pixel(frame(blueMaterial.get()), 64, 32, 32), blue);
    EXPECT_TRUE(backend->LastFrameChanged());
}
