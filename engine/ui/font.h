#pragma once
// Font: a TrueType face and the glyph atlas that text is drawn from.
//
// Glyphs are rasterised (stb_truetype) on demand at the whole pixel size they
// are shown at, so text stays crisp at any screen density; the atlas is one
// RGBA ImageTexture (white, coverage in alpha) that also holds a small white
// block, so untextured interface quads can share a batch with text.
//
// Sizes are em sizes in pixels (FontSize 100 on a canvas scaled 0.5 is baked
// at 50 px). When the atlas is full it is cleared and Generation() grows:
// every glyph looked up before then must be looked up again.
//
// Metrics (Advance, Kerning, line metrics) need no rasterising, so a layout
// can be measured at many sizes cheaply (best fit) and baked at one.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "engine/render/image_texture.h"

namespace engine {

struct FontGlyph {
    // Offset from the pen position on the baseline to the bitmap's lower-left
    // corner, and the bitmap's size, in pixels (y up). Zero size: nothing drawn.
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    // Atlas texture coordinates (0..1, origin bottom-left) of the lower-left and upper-right corners.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct FontLineMetrics {
    float ascent = 0;   // above the baseline, pixels
    float descent = 0;  // below the baseline, pixels (positive)
    float lineGap = 0;
    float LineHeight() const noexcept { return ascent + descent + lineGap; }
};

class Font : public Object {
    DEFLECT_TYPE(Font)
public:
    static constexpr int kAtlasSize = 1024;
    // Sizes outside this range are clamped when baked.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    // `ttf` is the whole font file. Throws NotSupportedError when it is not a
    // TrueType font stb_truetype can read.
    Font(std::string name, std::string ttf);
    ~Font() override;

    FontLineMetrics LineMetrics(float pixelSize) const;
    // Horizontal advance of a code point, pixels. A code point the face lacks
    // is measured (and drawn) as the face's missing-glyph box.
    float Advance(std::uint32_t codepoint, float pixelSize) const;
    float Kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const;
    bool HasGlyph(std::uint32_t codepoint) const;

    // The glyph rasterised at `pixelSize` (rounded, clamped), baked on first use.
    const FontGlyph& Glyph(std::uint32_t codepoint, int pixelSize);

    // The atlas, with every glyph baked so far. Call Upload() after baking to
    // hand the new pixels to the texture (one copy for many glyphs).
    ImageTexture& Atlas() noexcept { return *atlas_; }
    void Upload();
    // The centre of the atlas's white block, for untextured quads.
    glm::vec2 WhiteUv() const noexcept;
    std::uint64_t Generation() const noexcept { return generation_; }
    // Glyphs baked since the last clear.
    std::size_t BakedGlyphCount() const noexcept { return glyphs_.size(); }

private:
    struct Face;
    void Clear();
    bool Place(int w, int h, int& x, int& y);

    std::string data_;
    std::unique_ptr<Face> face_;
    std::unique_ptr<ImageTexture> atlas_;
    bool dirty_ = false;
    std::unordered_map<std::uint64_t, FontGlyph> glyphs_;
    // Shelf packing: the current row's bottom (from the atlas top), height and next x.
    int shelfTop_ = 0, shelfHeight_ = 0, shelfX_ = 0;
    std::uint64_t generation_ = 1;
};

}  // namespace engine
