#pragma once
// GlRenderBackend: the RenderBackend on OpenGL ES 3.0 (WebGL2 runs the same
// calls). Make it while the GL context it draws with is current, and destroy
// it while that context still is.
//
// A frame: the cameras that draw onto the screen draw into an offscreen
// scene framebuffer (multisampled when the context offers it), which is
// resolved into the frame framebuffer before the first screen batch; the
// interface's batches are blended over it, and EndFrame copies the frame onto
// the window's framebuffer. A camera with a target texture draws into that
// texture's framebuffer (through a multisampled scratch buffer when it clears
// first), so previews get the same smooth edges.
//
// Direct frames: when the screen's scene is neither multisampled nor scaled
// (a dense screen, see GlRenderSettings) and the window has a depth buffer,
// there are no scene and frame framebuffers: the screen views are recorded
// as they come, and EndFrame draws them and the interface's batches straight
// onto the window, only when the frame differs from the one shown. The window
// then holds the last picture, and ReadFrame reads it from there (which is
// valid until it is presented, and after that only on a single-buffered
// surface such as the offscreen driver's).
//
// Unchanged frames cost little: a screen view that is the same as in the
// frame before (same FrameSignature digest, nothing drawn before it this
// frame) is not drawn again, since the scene framebuffer still holds it; and
// a frame that is the same as the one before is not copied onto the window
// (LastFrameChanged() is false, so the caller need not swap either). A frame
// with nothing for the screen (no screen view, no screen batch) after one
// that was shown is treated the same way: the last picture stays. Screen
// batches of a frame are kept until EndFrame for that reason, and drawn there
// only when the frame changed.
// Invalidate() makes the next frame draw and copy everything.
//
// Draw order: opaque items (depth-tested, back faces culled) grouped into
// instanced draws, nearest first (GlDrawBatches), then blended items in the
// model's order (alpha or additive, depth-tested, not written, both faces).
// Programs: lit, plain lit (untextured, not metallic) and unlit (see gl_shaders.h).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/frame_signature.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_draw_batches.h"
#include "engine/render/gl/gl_framebuffer.h"
#include "engine/render/gl/gl_merged_geometry.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/render_backend.h"

namespace engine {

struct GlRenderSettings {
    // Samples per pixel asked for; fewer (down to none) when the context offers
    // fewer, and for the screen's scene at most kDenseScreenSamples (none) on a
    // screen of at least kDenseScreenPixels (render textures keep theirs): a phone's 3x screen has pixels too small for the
    // smoothing to show, and filling and resolving the samples was most of a
    // frame's cost on a software driver.
    int msaaSamples = 4;
    static constexpr int kDenseScreenPixels = 1500000;
    static constexpr int kDenseScreenSamples = 0;
    // Cameras onto the screen that clear their colour get a soft vertical
    // gradient made from their background colour instead of a flat fill.
    bool backgroundGradient = true;
    // A frame whose scene is neither multisampled nor scaled is drawn straight
    // onto the window when the window has a depth buffer: no framebuffers of
    // the screen's size in between, and no copies (see GlRenderBackend).
    bool drawOntoWindow = true;
    // The opaque items of the frame's first screen view that stay as they are
    // are drawn from one merged buffer (see GlMergedGeometry).
    bool mergeSettledItems = true;
    // What a window drawn onto directly shows where no screen view cleared
    // it: opaque black, or transparent for a layer that only holds the
    // interface over another picture.
    glm::vec4 windowClearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// What the last finished frame cost (views, draws and triangles, screen batches included).
struct GlFrameStats {
    int views = 0;
    int drawCalls = 0;
    int sceneDrawCalls = 0;  // of drawCalls, those of the cameras' views, backgrounds included (the rest: screen batches)
    int instances = 0;  // copies of meshes the scene's draw calls drew
    std::int64_t triangles = 0;
    int screenBatches = 0;
};

class GlRenderBackend final : public RenderBackend {
public:
    // Compiles the programs; throws engine::Error when a shader does not build.
    explicit GlRenderBackend(GlRenderSettings settings = {});
    ~GlRenderBackend() override;

    void BeginFrame(glm::ivec2 screenSize) override;
    void DrawView(const ViewDraw& view) override;
    void DrawScreen(const ScreenBatch& batch) override;
    void EndFrame() override;

    // The samples per pixel in use (0: no multisampling), as chosen for the
    // last frame's screen size.
    int MsaaSamples() const noexcept { return samples_; }
    // How finely the screen cameras' scene is drawn: its framebuffer is
    // `scale` (0.25 to 1) of the screen's size in each direction, scaled up
    // when composited, and multisampled only with `multisample`. The
    // interface's batches and render textures are drawn as before, at full
    // size. A change redraws the next frame.
    void SetSceneScale(float scale, bool multisample);
    float SceneScale() const noexcept { return sceneScale_; }
    bool SceneMultisampled() const noexcept { return sceneMultisample_ && samples_ > 0; }
    const GlFrameStats& LastFrameStats() const noexcept { return lastStats_; }
    // How many times the settled items' merged buffer was made (see GlMergedGeometry).
    int MergedGeometryBuilds() const noexcept { return merged_.Builds(); }
    // True when the last frame was drawn straight onto the window (see above).
    bool DrawsOntoWindow() const noexcept { return direct_; }
    std::int64_t FramesDrawn() const noexcept { return framesDrawn_; }
    // The digest of what the last finished frame drew (see FrameSignature).
    std::uint64_t LastFrameSignature() const noexcept { return lastSignature_; }
    // True when the last finished frame differs from the one before it (or was invalidated).
    bool LastFrameChanged() const noexcept { return lastChanged_; }
    // The next frame draws every view and reaches the window even if nothing changed
    // (the window's picture was lost: uncovered, resized, restored).
    void Invalidate() noexcept { invalidated_ = true; }
    // GPU copies held now (they go at the end of the frame after their object).
    std::size_t CachedMeshes() const noexcept { return meshes_.Size(); }
    // Screen views skipped as unchanged in the last finished frame.
    int LastSkippedViews() const noexcept { return lastSkipped_; }

    // The last finished frame as RGBA bytes, rows from the bottom up, with its
    // size; empty before the first frame.
    std::vector<std::uint8_t> ReadFrame(glm::ivec2& size);
    // The picture a render texture holds, the same way; transparent black before any render into it.
    std::vector<std::uint8_t> ReadTexture(const RenderTexture& texture);

private:
    struct ViewUniforms;
    // Counts a screen view and tells whether it can be left as drawn last frame.
    bool SkipUnchanged(const ViewDraw& view);
    // A view's draws made ready, with GL names in place of the model's
    // pointers: a screen view of a direct frame is drawn at EndFrame, after the
    // model's data is gone (the GL copies of meshes and textures stay until then).
    struct RecordedDraw {
        GLuint vao = 0;
        GLsizei indexCount = 0;
        std::size_t indexOffset = 0;  // bytes
        GlProgramKind program = GlProgramKind::Lit;
        GLuint texture = 0;
        int blend = 0;
        std::uint32_t first = 0, count = 0;  // instances
    };
    struct RecordedView {
        glm::mat4 viewProjection{1.0f};
        ViewLighting lighting;
        glm::vec3 cameraPosition{0.0f};
        ClearMode clearMode = ClearMode::ColorAndDepth;
        glm::vec4 backgroundColor{0.0f};
        bool background = false;  // the gradient goes between the opaque and the blended draws
        std::vector<GlInstance> instances;
        std::vector<RecordedDraw> draws;  // opaque ones first
        std::size_t opaqueDraws = 0;
    };
    void DrawItems(const ViewDraw& view, bool depthBuffer);
    void Record(const ViewDraw& view, RecordedView& out);
    void DrawRecorded(const RecordedView& view, bool depthBuffer);
    void DrawBackground(const glm::vec4& color, bool depthBuffer);
    void Composite();
    void DrawBatch(const ScreenBatch& batch);
    void UseBlend(int mode);
    static std::vector<std::uint8_t> ReadPixels(GLuint framebuffer, glm::ivec2 size);

    GlRenderSettings settings_;
    int samples_ = 0;
    int maxSamples_ = 0;  // what the settings and the context allow
    float sceneScale_ = 1.0f;
    bool sceneMultisample_ = true;
    GLint windowFramebuffer_ = 0;
    GlProgram lit_, plainLit_, unlit_, screen_, background_;
    GlDrawBatches drawBatches_;   // the view being drawn, grouped (its room kept)
    RecordedView immediate_;      // a view drawn at once
    GlMergedGeometry merged_;     // the settled part of the frame's first screen view
    std::vector<std::uint8_t> mergedItems_;
    int screenViewsThisFrame_ = 0;
    std::vector<RecordedView> recorded_;  // this direct frame's screen views (the first recordedCount_)
    std::size_t recordedCount_ = 0;
    bool windowDepth_ = false;  // the window has a depth buffer (and drawing onto it is allowed)
    bool direct_ = false;       // this frame is drawn straight onto the window
    GLuint instanceBuffer_ = 0;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlFramebuffer scene_;        // the screen cameras draw here
    GlFramebuffer resolved_;     // the scene's samples resolved (when multisampled)
    GlFramebuffer frame_;        // the resolved scene with the interface over it
    GlFramebuffer targetScratch_;  // multisampled stand-in for a target texture
    GLuint screenVao_ = 0, screenVertices_ = 0, screenIndices_ = 0, emptyVao_ = 0;

    glm::ivec2 screenSize_{0};
    bool inFrame_ = false;
    bool sceneCleared_ = false;
    bool composited_ = false;
    int blend_ = -1;
    GlFrameStats stats_, lastStats_;
    FrameSignature signature_;
    std::uint64_t lastSignature_ = 0;
    bool lastChanged_ = true;
    bool invalidated_ = true;
    bool frameInvalidated_ = true;
    bool sceneDrawn_ = false;     // this frame drew into the scene framebuffer
    bool resolvedValid_ = false;  // resolved_ holds the scene framebuffer's picture
    bool drawing_ = true;  // this frame, from the current invalidation on
    std::vector<std::uint64_t> screenViews_, lastScreenViews_;  // per screen view, in order
    bool skippedScreenView_ = false;
    int skipped_ = 0, lastSkipped_ = 0;
    std::vector<ScreenBatch> batches_;  // this frame's (the first batchCount_), drawn at EndFrame
    std::size_t batchCount_ = 0;
    std::int64_t framesDrawn_ = 0;
};

}  // namespace engine
