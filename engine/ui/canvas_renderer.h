#pragma once
// CanvasRenderer: turns the interface into screen batches (an engine
// service, made by the first Canvas). At the render stage (hook order
// kRenderUi, after the cameras) it draws every enabled root canvas, lowest
// SortOrder first, and within a canvas every enabled graphic on an active
// object in hierarchy order (later siblings on top):
//
//   Image     its sprite (or a plain colour), Simple or Sliced, cut by its fill
//   RawImage  its texture's uv rectangle (a render texture, for one)
//   Text      glyphs from its font's atlas (see text_layout.h)
//   with the colour × the alpha of the canvas groups above, × a Gradient on
//   the same object; clipped by every RectMask above (and on) the object.
//
// Quads with the same texture and clip share one batch, also when others came
// between, as long as the order of any two that overlap stays as it was (see
// BatchBuilder in the source): an interface takes about a batch per texture. Plain
// colours are drawn from the white block of the default font's atlas, so they
// batch with text. Graphics with a drawn alpha of 0 add nothing.
//
// A canvas's batches are kept and handed out again while nothing it draws
// has changed (what is compared: every drawn graphic's kind, corners, colour,
// alpha, clip, texture, sprite, fill, uv, text and font settings, gradient);
// RebuildCount() tells how often a canvas was rebuilt.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/render/render_backend.h"
#include "engine/ui/font.h"


namespace engine {

class Canvas;

class CanvasRenderer final : public EngineService {
public:
    static constexpr const char* kDefaultFontPath = "assets/fonts/Quicksand-Bold.ttf";

    explicit CanvasRenderer(Engine& engine);
    ~CanvasRenderer() override;

    // The running engine's canvas renderer, made on first use. Throws
    // NotSupportedError when no engine runs.
    static CanvasRenderer& Current();

    // Brings every canvas up to date and returns all batches in draw order
    // (valid until the next call or until the renderer goes).
    const std::vector<const ScreenBatch*>& Batches();
    // The render stage's pass: every batch to backend.DrawScreen.
    void Draw(RenderBackend& backend);

    // How many canvas rebuilds have happened.
    std::int64_t RebuildCount() const noexcept { return rebuilds_; }

    // Text without a font of its own uses this one: kDefaultFontPath, loaded on
    // first use. nullptr (after one warning) when it cannot be loaded; such
    // text is then not drawn.
    Font* DefaultFont();
    // Replaces the default font (tests, tools); nullptr returns to kDefaultFontPath.
    void SetDefaultFont(Font* font);

private:
    struct CanvasCache;
    bool Build(Canvas& canvas, CanvasCache& cache);

    Engine& engine_;
    std::uint64_t hook_ = 0;
    std::vector<std::unique_ptr<CanvasCache>> caches_;
    std::vector<Canvas*> canvasList_;
    std::vector<const ScreenBatch*> batchList_;
    Ref<Font> defaultFont_;
    bool fontWarned_ = false;
    std::int64_t rebuilds_ = 0;
};

}  // namespace engine
