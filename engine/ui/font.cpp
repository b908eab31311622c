#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/base/errors.h"

namespace engine {
namespace {

constexpr int kPadding = 1;
constexpr int kWhiteSize = 4;

std::uint64_t Key(std::uint32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

int ClampSize(int size) { return std::clamp(size, Font::kMinPixelSize, Font::kMaxPixelSize); }

}  // namespace

struct Font::Face {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

Font::Font(std::string name, std::string ttf) : Object(std::move(name)), data_(std::move(ttf)), face_(new Face) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
    int offset = data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face_->info, bytes, offset))
        throw NotSupportedError("The font '" + Name() + "' is not a TrueType font that can be read; use a .ttf file.");
    stbtt_GetFontVMetrics(&face_->info, &face_->ascent, &face_->descent, &face_->lineGap);
    atlas_ = std::make_unique<ImageTexture>(Name() + " atlas", kAtlasSize, kAtlasSize);
    Clear();
}

Font::~Font() = default;

FontLineMetrics Font::LineMetrics(float pixelSize) const {
    float s = face_->Scale(pixelSize);
    return {face_->ascent * s, -face_->descent * s, face_->lineGap * s};
}

float Font::Advance(std::uint32_t codepoint, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codepoint), &advance, &bearing);
    return advance * face_->Scale(pixelSize);
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const {
    return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right)) *
           face_->Scale(pixelSize);
}

bool Font::HasGlyph(std::uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
}

void Font::Clear() {
    glyphs_.clear();
    // Drawn in the atlas texture's own pixels: no second copy of them.
    std::vector<std::uint8_t>& pixels = atlas_->EditPixels();
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    // The white block sits in the top-left corner; texture rows run bottom-up.
    for (int y = 0; y < kWhiteSize; ++y)
        for (int x = 0; x < kWhiteSize; ++x) {
            std::size_t i = (static_cast<std::size_t>(kAtlasSize - 1 - y) * kAtlasSize + x) * 4;
            pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = 255;
        }
    shelfTop_ = 0;
    shelfHeight_ = kWhiteSize + kPadding;
    shelfX_ = kWhiteSize + kPadding;
    dirty_ = true;
}

glm::vec2 Font::WhiteUv() const noexcept {
    return {kWhiteSize * 0.5f / kAtlasSize, 1.0f - kWhiteSize * 0.5f / kAtlasSize};
}

// x, y: the top-left corner of the space, counted from the atlas's top-left.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kAtlasSize) return false;
    if (shelfX_ + w + kPadding > kAtlasSize) {
        shelfTop_ += shelfHeight_;
        shelfHeight_ = 0;
        shelfX_ = 0;
    }
    if (shelfTop_ + h + kPadding > kAtlasSize) return false;
    x = shelfX_;
    y = shelfTop_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const FontGlyph& Font::Glyph(std::uint32_t codepoint, int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    if (auto it = glyphs_.find(Key(codepoint, pixelSize)); it != glyphs_.end()) return it->second;

    float scale = face_->Scale(static_cast<float>(pixelSize));
    int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    FontGlyph out;
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&face_->info, glyph)) {
        int ax = 0, ay = 0;
        if (!Place(w, h, ax, ay)) {
            // Full: start again. Glyphs looked up before are invalid from now on.
            Clear();
            ++generation_;
            if (!Place(w, h, ax, ay)) return glyphs_[Key(codepoint, pixelSize)] = out;
        }
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&face_->info, bitmap.data(), w, h, w, scale, scale, glyph);
        std::vector<std::uint8_t>& pixels = atlas_->EditPixels();
        for (int row = 0; row < h; ++row) {
            int atlasRow = kAtlasSize - 1 - (ay + row);
            for (int col = 0; col < w; ++col) {
                std::size_t i = (static_cast<std::size_t>(atlasRow) * kAtlasSize + ax + col) * 4;
                pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
                pixels[i + 3] = bitmap[static_cast<std::size_t>(row) * w + col];
            }
        }
        dirty_ = true;
        // stb_truetype's boxes are y-down: y0 is the top (negative above the baseline).
        out.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
        out.size = {static_cast<float>(w), static_cast<float>(h)};
        out.uvMin = {static_cast<float>(ax) / kAtlasSize, static_cast<float>(kAtlasSize - ay - h) / kAtlasSize};
        out.uvMax = {static_cast<float>(ax + w) / kAtlasSize, static_cast<float>(kAtlasSize - ay) / kAtlasSize};
    }
    return glyphs_[Key(codepoint, pixelSize)] = out;
}

void Font::Upload() {
    if (!dirty_) return;
    atlas_->MarkChanged();
    dirty_ = false;
}

}  // namespace engine
