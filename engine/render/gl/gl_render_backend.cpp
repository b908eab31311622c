/*
 * Turns views and screen batches into GL calls and decides for each frame how much has to be drawn
 * at all. BeginFrame chooses between drawing through offscreen framebuffers and drawing straight
 * onto the window; DrawView then draws, skips or records each view, and DrawScreen queues the
 * batches until EndFrame. Every drawn view takes the same path, Record followed by DrawRecorded,
 * whether the two run back to back or at different times. The frame's signature, the digests per
 * view and the invalidation flags carry over from one frame to the next and decide what may be
 * left as it is.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_shaders.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

// UseBlend compares these with blend_, where -1 stands for a state that is not known.
constexpr int kBlendOpaque = 0, kBlendAlpha = 1, kBlendAdditive = 2;

int BlendIndex(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha: return kBlendAlpha;
        case BlendMode::Additive: return kBlendAdditive;
        default: return kBlendOpaque;
    }
}

// Binds `framebuffer` for drawing and reading, with the viewport over `size`.
void BindTarget(GLuint framebuffer, glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
}

// Copies colour only. Equal sizes are copied pixel for pixel, and differing ones are filtered. It
// leaves the two framebuffers bound for reading and drawing, so callers bind their own target
// afterwards.
void Blit(GLuint from, GLuint to, glm::ivec2 fromSize, glm::ivec2 toSize) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT,
                      fromSize == toSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

// The programs are built in the initializer list, before any GL name is made in the body, so a
// shader error leaves none of those names behind.
GlRenderBackend::GlRenderBackend(GlRenderSettings settings)
    : settings_(settings),
      lit_("lit", gl_shaders::kSceneVertex, gl_shaders::kLitFragment),
      plainLit_("plain lit", gl_shaders::kSceneVertex, gl_shaders::kPlainLitFragment),
      unlit_("unlit", gl_shaders::kSceneVertex, gl_shaders::kUnlitFragment),
      screen_("screen", gl_shaders::kScreenVertex, gl_shaders::kScreenFragment),
      background_("background", gl_shaders::kBackgroundVertex, gl_shaders::kBackgroundFragment) {
    // The framebuffer bound at construction is taken as the window, and it need not be 0. That is
    // why the depth query below names its attachment in two ways.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer_);
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, windowFramebuffer_ == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    while (glGetError() != GL_NO_ERROR) {}  // a window without depth may answer with an error
    // Direct frames depth-test on the window itself, so at least 16 bits of depth are required.
    windowDepth_ = depthBits >= 16 && settings_.drawOntoWindow;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = std::clamp(settings_.msaaSamples, 0, static_cast<int>(maxSamples));
    // One sample smooths nothing, yet a count above 0 would rule out direct frames and add a
    // resolve.
    if (maxSamples_ == 1) maxSamples_ = 0;
    samples_ = maxSamples_;

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &screenVao_);
    glGenBuffers(1, &screenVertices_);
    glGenBuffers(1, &screenIndices_);
    // The vertex array remembers the index buffer bound while it is bound. DrawBatch relies on
    // this: it uploads indices without binding screenIndices_ itself.
    glBindVertexArray(screenVao_);
    glBindBuffer(GL_ARRAY_BUFFER, screenVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIndices_);
    EnableFloatAttribute(kAttribPosition, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, position));
    EnableFloatAttribute(kAttribUv, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, uv));
    EnableFloatAttribute(kAttribColor, 4, sizeof(ScreenVertex), offsetof(ScreenVertex, color));
    glBindVertexArray(0);

    glGenBuffers(1, &instanceBuffer_);
    // A sampler's unit is kept in the program, so setting it once is enough; the draws put their
    // texture on unit 0.
    for (GlProgram* program : {&lit_, &plainLit_, &unlit_, &screen_}) {
        glUseProgram(program->Handle());
        glUniform1i(program->Uniform("uTexture"), 0);
    }
    glUseProgram(0);
}

// Only the names generated in the constructor are deleted here; the programs delete their own in
// their destructors.
GlRenderBackend::~GlRenderBackend() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &screenVao_);
    glDeleteBuffers(1, &screenVertices_);
    glDeleteBuffers(1, &screenIndices_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void GlRenderBackend::SetSceneScale(float scale, bool multisample) {
    // Clamped before the comparison, so asking for 2.0 while the scale is 1.0 changes nothing and
    // forces no redraw.
    scale = std::clamp(scale, 0.25f, 1.0f);
    if (scale == sceneScale_ && multisample == sceneMultisample_) return;
    sceneScale_ = scale;
    sceneMultisample_ = multisample;
    invalidated_ = true;
}

// Settles the frame's sizes, samples and path, then resets what is counted per frame. The order
// matters: each check that may set invalidated_ comes before the flag is copied into
// frameInvalidated_ and cleared.
void GlRenderBackend::BeginFrame(glm::ivec2 screenSize) {
    screenSize_ = glm::max(screenSize, glm::ivec2(1));
    // Widened before multiplying so that a huge size cannot overflow an int. 1920 x 1080 is
    // 2,073,600 pixels and counts as dense; 1280 x 720 is 921,600 and does not.
    const bool dense = static_cast<std::int64_t>(screenSize_.x) * screenSize_.y >= GlRenderSettings::kDenseScreenPixels;
    samples_ = dense ? std::min(maxSamples_, GlRenderSettings::kDenseScreenSamples) : maxSamples_;
    // Adding 0.5 rounds to the nearest pixel: a width of 1001 at scale 0.5 gives 501. The outer
    // max keeps a tiny screen from scaling down to 0.
    const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::vec2(screenSize_) * sceneScale_ + 0.5f), glm::ivec2(1));
    const int sceneSamples = sceneMultisample_ ? samples_ : 0;
    const bool direct = windowDepth_ && sceneSamples == 0 && sceneSize == screenSize_;
    // Changing paths means the picture kept by the other path cannot be built upon, so everything
    // is drawn again.
    if (direct != direct_) invalidated_ = true;
    direct_ = direct;
    if (direct_) {
        // Nothing in between: the frame is drawn onto the window at EndFrame.
        scene_.Release();
        resolved_.Release();
        frame_.Release();
        resolvedValid_ = false;
    } else {
        // Compared before Ensure, which brings the framebuffer to the new size and samples. A
        // framebuffer made anew does not hold last frame's views, so none may be skipped.
        if (!scene_.IsValid() || scene_.Desc().size != sceneSize || scene_.Desc().samples != sceneSamples)
            invalidated_ = true;
        scene_.Ensure(GlFramebufferDesc{sceneSize, sceneSamples, true});
        frame_.Ensure(GlFramebufferDesc{screenSize_, 0, false});
    }
    // Only the count is reset; the recorded views stay in the vector so that their lists can be
    // filled again without allocating.
    recordedCount_ = 0;
    screenViewsThisFrame_ = 0;
    inFrame_ = true;
    sceneCleared_ = false;
    composited_ = false;
    stats_ = {};
    signature_.Reset();
    sceneDrawn_ = false;
    // The request is moved into this frame's own flag. An invalidation raised from here on, even
    // during this frame, therefore applies to the next one.
    frameInvalidated_ = invalidated_;
    if (frameInvalidated_) resolvedValid_ = false;
    invalidated_ = false;
    drawing_ = frameInvalidated_;
    screenViews_.clear();
    skippedScreenView_ = false;
    skipped_ = 0;
}

// Takes one of three ways: a view with a target is drawn at once, a screen view of a direct frame
// is recorded, and other screen views go into the scene framebuffer unless unchanged. Outside a
// frame the caller's framebuffer binding is put back at the end.
void GlRenderBackend::DrawView(const ViewDraw& view) {
    GLint previous = 0;
    if (!inFrame_) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    else signature_.Add(view);
    ++stats_.views;
    glm::ivec2 size = glm::max(view.size, glm::ivec2(1));

    if (view.target) {
        GlFramebuffer& dest = textures_.Target(*view.target);
        // Multisampled (whatever the screen) only when the view clears first: a scratch buffer cannot start from the old picture.
        bool smooth = maxSamples_ > 0 && view.clearMode == ClearMode::ColorAndDepth;
        if (smooth) {
            targetScratch_.Ensure(GlFramebufferDesc{size, maxSamples_, true});
            BindTarget(targetScratch_.Handle(), size);
        } else {
            BindTarget(dest.Handle(), size);
        }
        bool depth = view.target->HasDepthBuffer();
        DrawItems(view, depth);
        if (smooth) Blit(targetScratch_.Handle(), dest.Handle(), size, size);
    } else if (inFrame_ && direct_) {
        // Drawn at EndFrame, if the frame turns out to differ from the one shown.
        if (recordedCount_ == recorded_.size()) recorded_.emplace_back();
        Record(view, recorded_[recordedCount_++]);
        return;
    } else {
        if (inFrame_ && SkipUnchanged(view)) return;
        if (!scene_.IsValid()) scene_.Ensure(GlFramebufferDesc{size, sceneMultisample_ ? samples_ : 0, true});
        BindTarget(scene_.Handle(), scene_.Desc().size);
        // The first view drawn would otherwise start over last frame's picture when it does not
        // clear the colour itself. Black and full depth are put down for it.
        if (!sceneCleared_ && view.clearMode != ClearMode::ColorAndDepth) {
            glClearColor(0, 0, 0, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        sceneCleared_ = true;
        sceneDrawn_ = true;
        DrawItems(view, true);
    }

    glBindVertexArray(0);
    if (inFrame_) BindTarget(scene_.Handle(), scene_.Desc().size);
    else glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Compares views by position. Say last frame drew A, B, C and this one brings A, X, C: A is
// skipped, X is drawn, and C is drawn too, because X may have covered it. The digest is stored
// either way, so that the next frame has a full list to compare with.
bool GlRenderBackend::SkipUnchanged(const ViewDraw& view) {
    FrameSignature one;
    one.Add(view);
    std::size_t index = screenViews_.size();
    screenViews_.push_back(one.Value());
    bool same = index < lastScreenViews_.size() && lastScreenViews_[index] == one.Value();
    if (!drawing_ && same) {
        // The scene framebuffer holds this view as it was drawn last frame.
        skippedScreenView_ = true;
        sceneCleared_ = true;
        ++skipped_;
        return true;
    }
    // From here on this frame draws. If earlier views were skipped, the scene
    // still holds last frame's later views under this one: the next frame draws all.
    if (skippedScreenView_) invalidated_ = true;
    drawing_ = true;
    return false;
}

// Draws at once through the same two steps as a direct frame; immediate_ is a member so that its
// lists keep their room.
void GlRenderBackend::DrawItems(const ViewDraw& view, bool depthBuffer) {
    Record(view, immediate_);
    DrawRecorded(immediate_, depthBuffer);
}

// Uploads whatever meshes and textures the view needs and writes down plain GL names and offsets.
// Nothing is drawn, but Bind changes the bound vertex array, which is why it is unbound at the
// end.
void GlRenderBackend::Record(const ViewDraw& view, RecordedView& out) {
    out.viewProjection = view.projection * view.view;
    out.lighting = view.lighting;
    out.cameraPosition = view.cameraPosition;
    out.clearMode = view.clearMode;
    out.backgroundColor = view.backgroundColor;
    // The gradient goes where the opaque items left the far plane, between
    // them and the blended ones: the same picture as drawing it first, without
    // filling (every sample of) the target under the board.
    out.background = view.clearMode == ClearMode::ColorAndDepth && !view.target && settings_.backgroundGradient;
    // The frame's first screen view merges what has settled of it; other views are drawn as instances.
    const bool merge = !view.target && inFrame_ && screenViewsThisFrame_++ == 0 && settings_.mergeSettledItems;
    if (merge) {
        merged_.Update(view, mergedItems_);
        drawBatches_.Build(view, &merged_, &mergedItems_);
    } else {
        drawBatches_.Build(view);
    }
    // Copied because drawBatches_ is built again for the next view, while a recorded view must
    // last until EndFrame.
    out.instances = drawBatches_.Instances();  // into the room kept from earlier views
    out.draws.clear();
    for (const GlBatch& batch : drawBatches_.Batches()) {
        RecordedDraw draw;
        // A range of 0 or more points into the merged buffer; a negative one means the batch draws
        // its own mesh.
        if (batch.mergedRange >= 0) {
            const GlMergedGeometry::Range& range = merged_.Ranges()[static_cast<std::size_t>(batch.mergedRange)];
            draw.vao = merged_.VertexArray();
            draw.indexCount = static_cast<GLsizei>(range.indexCount);
            draw.indexOffset = static_cast<std::size_t>(range.firstIndex) * sizeof(std::uint32_t);
        } else {
            const SubMesh& sub = batch.mesh->GetSubMesh(batch.subMesh);
            draw.vao = meshes_.Bind(*batch.mesh).vao;  // uploaded now, kept until the end of the frame
            draw.indexCount = static_cast<GLsizei>(sub.indexCount);
            // GL wants the offset in bytes: a first index of 300 becomes 1200.
            draw.indexOffset = static_cast<std::size_t>(sub.firstIndex) * sizeof(std::uint32_t);
        }
        draw.program = batch.program;
        draw.texture = textures_.Sampled(batch.texture);
        draw.blend = BlendIndex(batch.blend);
        draw.first = batch.first;
        draw.count = batch.count;
        out.draws.push_back(draw);
    }
    // Marks where the blended draws start, which is where DrawRecorded puts the gradient.
    out.opaqueDraws = drawBatches_.OpaqueBatchCount();
    glBindVertexArray(0);
}

// Expects the target framebuffer and viewport to be bound already. It sets the state it needs
// rather than trusting what was left, and finishes with depth writes on and blending and culling
// off.
void GlRenderBackend::DrawRecorded(const RecordedView& view, bool depthBuffer) {
    // glClear obeys the scissor box and the write masks, so a leftover from an earlier draw would
    // leave part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (view.clearMode == ClearMode::ColorAndDepth && view.background && depthBuffer) {
        // Every pixel gets an opaque item or the gradient (which passes
        // wherever the depth is still the cleared one): the colour needs no clear.
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (view.clearMode == ClearMode::ColorAndDepth) {
        const glm::vec4& c = view.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearMode == ClearMode::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    if (depthBuffer) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Front faces run clockwise on screen (see Mesh).
    glFrontFace(GL_CW);
    // Forces the first UseBlend to set everything, since other drawing may have changed the state
    // in between.
    blend_ = -1;

    // All instances of the view are uploaded once; each draw then reads its own stretch, starting
    // at draw.first.
    if (!view.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(view.instances.size() * sizeof(GlInstance)),
                     view.instances.data(), GL_STREAM_DRAW);
    }
    const GlProgram* current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    bool background = view.background;
    // DrawBackground changes the program and the blend state, so both remembered values are
    // dropped and the next draw sets them again.
    const auto drawBackground = [&] {
        background = false;
        DrawBackground(view.backgroundColor, depthBuffer);
        current = nullptr;
        blend_ = -1;
    };
    for (std::size_t d = 0; d < view.draws.size(); ++d) {
        const RecordedDraw& draw = view.draws[d];
        if (background && d == view.opaqueDraws) drawBackground();
        const GlProgram* program = draw.program == GlProgramKind::PlainLit ? &plainLit_
                                   : draw.program == GlProgramKind::Lit    ? &lit_
                                                                           : &unlit_;
        // Uniforms belong to a program, so the view's values are sent each time the program
        // changes. The unlit program is given no lighting.
        if (program != current) {
            current = program;
            glUseProgram(program->Handle());
            glUniformMatrix4fv(program->Loc().viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
            if (program != &unlit_) {
                glUniform3fv(program->Loc().lightDirection, 1, glm::value_ptr(view.lighting.direction));
                glUniform3fv(program->Loc().lightColor, 1, glm::value_ptr(view.lighting.light));
                glUniform3fv(program->Loc().ambient, 1, glm::value_ptr(view.lighting.ambient));
                glUniform3fv(program->Loc().cameraPosition, 1, glm::value_ptr(view.cameraPosition));
            }
        }
        UseBlend(draw.blend);
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        glBindVertexArray(draw.vao);
        // Set again for every draw, as both the vertex array and the first instance can differ
        // from the last one.
        PointInstanceAttributes(instanceBuffer_, draw.first);
        glDrawElementsInstanced(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(draw.indexOffset), static_cast<GLsizei>(draw.count));
        ++stats_.drawCalls;
        ++stats_.sceneDrawCalls;
        stats_.instances += static_cast<int>(draw.count);
        // A draw of 36 indices with 10 instances adds 12 x 10 = 120 triangles. The product is
        // taken in 64 bits.
        stats_.triangles += static_cast<std::int64_t>(draw.indexCount / 3) * draw.count;
    }
    // Reached with the gradient still due when the view has no blended draws, or no draws at all.
    if (background) drawBackground();
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

// Opaque draws write depth and cull back faces. The other modes leave depth unwritten, so that
// blended items do not hide one another, and show both faces.
void GlRenderBackend::UseBlend(int mode) {
    if (mode == blend_) return;
    blend_ = mode;
    if (mode == kBlendOpaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Alpha has its own factors so that the target's coverage stays right: 0.5 drawn over 1 gives
    // 0.5 + 1 x 0.5 = 1, and over 0 it gives 0.5. Additive drawing leaves the target's alpha as it
    // was.
    if (mode == kBlendAlpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlRenderBackend::DrawBackground(const glm::vec4& color, bool depthBuffer) {
    // A channel of 0.5 becomes 0.5 x 0.78 + 0.22 = 0.61 at the top and 0.41 at the bottom.
    glm::vec4 top = glm::mix(color, glm::vec4(1.0f), 0.22f);
    glm::vec4 bottom = glm::vec4(glm::vec3(color) * 0.82f, color.a);
    // At the far plane: it passes only where the depth is still the cleared one.
    if (depthBuffer) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(background_.Handle());
    glUniform4fv(background_.Loc().top, 1, glm::value_ptr(top));
    glUniform4fv(background_.Loc().bottom, 1, glm::value_ptr(bottom));
    // The triangle's three vertices read no buffer, so a vertex array with no attribute enabled is
    // bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.sceneDrawCalls;
    glDepthMask(GL_TRUE);
}

// Brings the scene into frame_ at the screen's size and leaves frame_ bound, ready for the screen
// batches. The scene itself is not altered by the batches, so its views can still be skipped next
// frame.
void GlRenderBackend::Composite() {
    if (composited_) return;
    composited_ = true;
    // No screen view was drawn or skipped, so whatever the scene holds is old and is replaced with
    // black.
    if (!sceneCleared_) {
        sceneDrawn_ = true;
        BindTarget(scene_.Handle(), scene_.Desc().size);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // GLES 3.0 cannot resolve samples and scale in one blit, so the scene is resolved at its own
    // size first and scaled by the second blit.
    if (scene_.Desc().samples > 0) {
        // Resolving the samples is the dear part; a scene left as it was keeps its resolved copy.
        resolved_.Ensure(GlFramebufferDesc{scene_.Desc().size, 0, false});
        if (sceneDrawn_ || !resolvedValid_) Blit(scene_.Handle(), resolved_.Handle(), scene_.Desc().size, scene_.Desc().size);
        resolvedValid_ = true;
        Blit(resolved_.Handle(), frame_.Handle(), resolved_.Desc().size, screenSize_);
    } else {
        Blit(scene_.Handle(), frame_.Handle(), scene_.Desc().size, screenSize_);
    }
    BindTarget(frame_.Handle(), screenSize_);
}

void GlRenderBackend::DrawScreen(const ScreenBatch& batch) {
    // An empty batch is dropped before it reaches the signature, so it cannot make a frame count
    // as changed.
    if (batch.vertices.empty() || batch.indices.empty()) return;
    if (inFrame_) {
        signature_.Add(batch);
        // Copied into a batch kept from an earlier frame where there is one: its lists keep their room.
        if (batchCount_ < batches_.size())
            batches_[batchCount_] = batch;
        else
            batches_.push_back(batch);
        ++batchCount_;
        return;
    }
    // Not part of a frame: draw straight onto what is bound, as asked.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    DrawBatch(batch);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Draws onto whatever framebuffer is bound, in pixels of the screenSize_ given by the last
// BeginFrame. Batches overlap in the order they come, without depth.
void GlRenderBackend::DrawBatch(const ScreenBatch& batch) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (batch.clip) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor rejects a negative width or height and would keep the previous box; with 0
        // nothing is drawn.
        glScissor(batch.clipRect.x, batch.clipRect.y, std::max(batch.clipRect.z, 0), std::max(batch.clipRect.w, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glUseProgram(screen_.Handle());
    glUniform2f(screen_.Loc().screenSize, static_cast<float>(screenSize_.x), static_cast<float>(screenSize_.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Sampled(batch.texture));
    glBindVertexArray(screenVao_);
    // The array buffer binding is not part of the vertex array, so it is bound again before the
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, screenVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(ScreenVertex)),
                 batch.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
                 batch.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    ++stats_.screenBatches;
    stats_.triangles += static_cast<std::int64_t>(batch.indices.size() / 3);
}

// Decides whether the window needs a new picture, draws it if so, and hands this frame's digests
// over for the next comparison. Without a matching BeginFrame it does nothing.
void GlRenderBackend::EndFrame() {
    if (!inFrame_) return;
    // Fewer screen views than last frame, all skipped: the scene still holds the missing ones.
    if (!drawing_ && screenViews_.size() != lastScreenViews_.size()) invalidated_ = true;
    // Nothing for the screen (between two scenes, the one with the cameras gone and the next not in
    // yet): the picture shown stays, rather than a black frame.
    const bool nothingToShow = screenViews_.empty() && recordedCount_ == 0 && batchCount_ == 0 && framesDrawn_ > 0;
    lastChanged_ = !nothingToShow && (frameInvalidated_ || signature_.Value() != lastSignature_);
    if (lastChanged_ && direct_) {
        BindTarget(static_cast<GLuint>(windowFramebuffer_), screenSize_);
        // The window may still hold an older picture. It is cleared here unless the first recorded
        // view clears colour and depth itself.
        if (recordedCount_ == 0 || recorded_[0].clearMode != ClearMode::ColorAndDepth) {
            const glm::vec4& c = settings_.windowClearColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // Depth can be taken for granted, because a frame is direct only when windowDepth_ is set.
        for (std::size_t i = 0; i < recordedCount_; ++i) DrawRecorded(recorded_[i], true);
        for (std::size_t i = 0; i < batchCount_; ++i) DrawBatch(batches_[i]);
    } else if (lastChanged_) {
        Composite();
        for (std::size_t i = 0; i < batchCount_; ++i) DrawBatch(batches_[i]);
        Blit(frame_.Handle(), static_cast<GLuint>(windowFramebuffer_), screenSize_, screenSize_);
    }
    batchCount_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer_));
    lastScreenViews_ = screenViews_;
    lastSkipped_ = skipped_;
    inFrame_ = false;
    // Must come after the drawing: the recorded draws refer to GL names of meshes and textures
    // whose objects may already be gone.
    meshes_.ReleaseDead();
    textures_.ReleaseDead();
    lastStats_ = stats_;
    lastSignature_ = signature_.Value();
    // Counts finished frames, including those that left the window untouched.
    ++framesDrawn_;
}

// Four bytes per pixel, so 10 x 5 pixels give 200 bytes. The caller's framebuffer binding is put
// back afterwards.
std::vector<std::uint8_t> GlRenderBackend::ReadPixels(GLuint framebuffer, glm::ivec2 size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

std::vector<std::uint8_t> GlRenderBackend::ReadFrame(glm::ivec2& size) {
    // Set first, so that an empty result comes with a size of 0 x 0.
    size = {0, 0};
    if (framesDrawn_ == 0) return {};
    // Follows the path of the latest frame: a direct one has released frame_, and its picture is
    // on the window only.
    if (direct_) {
        size = screenSize_;
        return ReadPixels(static_cast<GLuint>(windowFramebuffer_), size);
    }
    if (!frame_.IsValid()) return {};
    size = frame_.Desc().size;
    return ReadPixels(frame_.Handle(), size);
}

std::vector<std::uint8_t> GlRenderBackend::ReadTexture(const RenderTexture& texture) {
    return ReadPixels(textures_.Target(texture).Handle(), texture.Size());
}

}  // namespace engine
