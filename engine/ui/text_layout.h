#pragma once
// Text layout: places the glyphs of a UTF-8 string inside a rectangle.
//
// Units: the rectangle and the result are in the label's own units; the font
// is baked at fontSize × pixelsPerUnit pixels (whole pixels), and pen
// positions snap to whole pixels, so glyphs land on the pixel grid when the
// label is not rotated.
//
// Lines break at "\n"; with `wrap` they also break before a word that would
// cross the right edge (a word wider than the whole line breaks between
// characters). Without `wrap` a line runs past the edges. Lines are aligned
// horizontally and the block of lines vertically by `alignment`; text that is
// taller than the rectangle overflows it evenly around the alignment point.
// With `bestFit` the size is the largest from fontSize down to minFontSize at
// which the text fits the rectangle (wrapped to its width, or within its width
// when not wrapping); when none fits, minFontSize is used.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/text_anchor.h"

namespace engine {

class Font;

struct TextLayoutSettings {
    glm::vec2 size{0.0f};  // the rectangle's width and height
    int fontSize = 14;
    float pixelsPerUnit = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minFontSize = 10;
    float lineSpacing = 1.0f;
};

struct LaidGlyph {
    std::uint32_t codepoint = 0;
    // The glyph's quad relative to the rectangle's lower-left corner.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;  // visible glyphs only, in reading order
    int fontSize = 0;               // the size used (best fit may have shrunk it)
    int lineCount = 0;
    glm::vec2 extent{0.0f};         // the block of lines: widest line, total height
};

// Measures only: the lines and the block's extent at `fontSize`, no baking.
TextLayout MeasureText(const Font& font, std::string_view utf8, const TextLayoutSettings& settings, int fontSize);
// Lays the text out and bakes its glyphs into the font's atlas (call
// Font::Upload afterwards). The glyphs' texture coordinates are valid while
// the font's Generation() stays the same.
TextLayout LayoutText(Font& font, std::string_view utf8, const TextLayoutSettings& settings);

}  // namespace engine
