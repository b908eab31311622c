#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/data/project.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

namespace {

using engine::LaidGlyph;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextLayoutSettings;

engine::Font& GameFont() {
    static engine::Font font("game", engine::Project::ReadText(engine::CanvasRenderer::kDefaultFontPath));
    return font;
}

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
};
Box BoundsOf(const TextLayout& layout) {
    Box b;
    for (const LaidGlyph& g : layout.glyphs) b.min = glm::min(b.min, g.min), b.max = glm::max(b.max, g.max);
    return b;
}

TEST(Utf8, DecodesEveryValidFormAndReplacesEachBadByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> expected;
    };
    const std::uint32_t R = engine::kReplacementCharacter;
    const Case cases[] = {
        {"ascii", "Go!", {'G', 'o', '!'}},
        {"two bytes", "\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x91\x86", {0x1F446}},
        {"lone continuation", "a\x80" "b", {'a', R, 'b'}},
        {"cut short at the end", "a\xE2\x82", {'a', R, R}},
        {"overlong", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(TextLayout, AlignsTheBlockOfLinesInsideTheRectangle) {
    struct Case {
        TextAnchor anchor;
        glm::vec2 free;  // where the slack goes: 0 left/top, 0.5 centre, 1 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, {0, 0}},
                          {TextAnchor::MiddleCenter, {0.5f, 0.5f}},
                          {TextAnchor::LowerRight, {1, 1}}};
    for (const Case& c : cases) {
        TextLayoutSettings s{.size = {800, 400}, .fontSize = 60, .alignment = c.anchor};
        TextLayout layout = engine::LayoutText(GameFont(), "LEVEL 1", s);
        ASSERT_EQ(layout.glyphs.size(), 6u);  // the space draws nothing
        Box box = BoundsOf(layout);
        float left = box.min.x, right = s.size.x - box.max.x;
        float top = s.size.y - box.max.y, bottom = box.min.y;
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // Side bearings and the space above capitals allow a few units.
        EXPECT_NEAR(left / (left + right), c.free.x, 0.03f);
        if (c.free.y == 0) EXPECT_LT(top, 20);
        if (c.free.y == 1) EXPECT_LT(bottom, 20);
        if (c.free.y == 0.5f) EXPECT_NEAR(top, bottom, 20);
    }
}

TEST(TextLayout, WrapsAtWordsWithinTheWidthAndRunsOnWithoutWrapping) {
    const char* text = "Drag the blocks onto the board";
    TextLayoutSettings s{.size = {300, 1000}, .fontSize = 50};
    TextLayout wrapped = engine::LayoutText(GameFont(), text, s);
    EXPECT_GE(wrapped.lineCount, 3);
    for (const LaidGlyph& g : wrapped.glyphs) EXPECT_LE(g.max.x, 300.5f);
    // Words stay whole: every line starts with a word's first letter.
    std::vector<std::uint32_t> firsts;
    float lastY = 1e9f;
    for (const LaidGlyph& g : wrapped.glyphs)
        if (g.min.y < lastY - 30) firsts.push_back(g.codepoint), lastY = g.min.y;
    for (std::uint32_t c : firsts) EXPECT_TRUE(c == 'D' || c == 't' || c == 'b' || c == 'o') << char(c);

    s.wrap = false;
    TextLayout line = engine::LayoutText(GameFont(), text, s);
    EXPECT_EQ(line.lineCount, 1);
    EXPECT_GT(BoundsOf(line).max.x, 300);

    // A word wider than the line breaks between its letters; newlines always break.
    s.wrap = true;
    EXPECT_GE(engine::LayoutText(GameFont(), "WWWWWWWWWWWW", s).lineCount, 2);
    EXPECT_EQ(engine::LayoutText(GameFont(), "A\n\nB", s).lineCount, 3);
}

TEST(TextLayout, BestFitShrinksToTheLargestSizeThatFitsButNotBelowTheMinimum) {
    TextLayoutSettings s{.size = {500, 120}, .fontSize = 110, .wrap = false, .bestFit = true, .minFontSize = 20};
    TextLayout fit = engine::LayoutText(GameFont(), "LEVEL COMPLETE", s);
    EXPECT_LT(fit.fontSize, 110);
    EXPECT_GE(fit.fontSize, 20);
    EXPECT_LE(fit.extent.x, 500.01f);
    EXPECT_GT(engine::MeasureText(GameFont(), "LEVEL COMPLETE", s, fit.fontSize + 1).extent.x, 500);

    // Text that fits keeps its size.
    s.size = {2000, 300};
    EXPECT_EQ(engine::LayoutText(GameFont(), "OK", s).fontSize, 110);
    s.size = {10, 10};
    EXPECT_EQ(engine::LayoutText(GameFont(), "LEVEL COMPLETE", s).fontSize, 20);
}

TEST(TextLayout, GlyphsAreBakedAtTheShownPixelSizeAndSitOnWholePixels) {
    // A canvas at half scale shows size 80 at 40 pixels.
    TextLayoutSettings s{.size = {1000, 200}, .fontSize = 80, .pixelsPerUnit = 0.5f};
    engine::Font font("half", engine::Project::ReadText(engine::CanvasRenderer::kDefaultFontPath));
    TextLayout layout = engine::LayoutText(font, "Ab\xC3\xA9", s);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    for (const LaidGlyph& g : layout.glyphs) {
        glm::vec2 px = g.min * 0.5f;
        EXPECT_FLOAT_EQ(px.x, std::round(px.x));
        EXPECT_FLOAT_EQ(px.y, std::round(px.y));
    }
    float capPixels = (layout.glyphs[0].max.y - layout.glyphs[0].min.y) * 0.5f;  // 'A' at 40 px
    EXPECT_NEAR(capPixels, 40 * 0.7f, 4);
    EXPECT_EQ(layout.glyphs[2].codepoint, 0xE9u);
    font.Upload();
    // The baked 'A' has ink in the atlas where its quad samples.
    const LaidGlyph& a = layout.glyphs[0];
    glm::vec2 centre = (a.uvMin + a.uvMax) * 0.5f * float(engine::Font::kAtlasSize);
    float ink = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) ink += font.Atlas().GetPixel(int(centre.x) + dx, int(centre.y) + dy).a;
    EXPECT_GT(ink, 0);
}

TEST(Font, RejectsAFileThatIsNotAFont) {
    EXPECT_THROW(engine::Font("bad", "not a font at all"), engine::NotSupportedError);
}

}  // namespace
