#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
    float width = 0;                 // pixels
};

bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t'; }

int PixelSize(int fontSize, float pixelsPerUnit) {
    return std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), Font::kMinPixelSize,
                      Font::kMaxPixelSize);
}

float Width(const Font& font, const std::vector<std::uint32_t>& cps, std::size_t begin, std::size_t end, float px) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
        w += std::round(font.Advance(cps[i], px));
        if (i + 1 < end) w += std::round(font.Kerning(cps[i], cps[i + 1], px));
    }
    return w;
}

// Splits into lines of at most maxWidth pixels (maxWidth < 0: no wrapping).
std::vector<Line> BreakLines(const Font& font, const std::vector<std::uint32_t>& cps, float px, float maxWidth) {
    std::vector<Line> lines;
    auto finish = [&](std::size_t begin, std::size_t end) {
        while (end > begin && IsSpace(cps[end - 1])) --end;
        lines.push_back({begin, end, Width(font, cps, begin, end, px)});
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t start = 0;
    while (true) {
        std::size_t stop = start;
        while (stop < cps.size() && cps[stop] != '\n') ++stop;
        // One paragraph: [start, stop).
        std::size_t begin = start;
        while (true) {
            std::size_t cut = kNone, lastSpace = kNone;
            float w = 0;
            for (std::size_t i = begin; maxWidth >= 0 && i < stop; ++i) {
                float a = std::round(font.Advance(cps[i], px));
                if (IsSpace(cps[i])) {
                    lastSpace = i;
                } else if (w + a > maxWidth && i > begin) {
                    // Before the word that crosses the edge, or mid-word when one word fills the line.
                    cut = lastSpace != kNone && lastSpace > begin ? lastSpace : i;
                    break;
                }
                w += a;
                if (i + 1 < stop) w += std::round(font.Kerning(cps[i], cps[i + 1], px));
            }
            if (cut == kNone) {
                finish(begin, stop);
                break;
            }
            finish(begin, cut);
            begin = cut;
            while (begin < stop && IsSpace(cps[begin])) ++begin;
            if (begin == stop) break;
        }
        if (stop >= cps.size()) break;
        start = stop + 1;
    }
    return lines;
}

TextLayout Measure(const Font& font, const std::vector<std::uint32_t>& cps, const TextLayoutSettings& s, int fontSize,
                   std::vector<Line>* linesOut) {
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
    const float px = static_cast<float>(PixelSize(fontSize, ppu));
    std::vector<Line> lines = BreakLines(font, cps, px, s.wrap ? s.size.x * ppu : -1.0f);
    FontLineMetrics m = font.LineMetrics(px);
    TextLayout out;
    out.fontSize = fontSize;
    out.lineCount = static_cast<int>(lines.size());
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    float lineHeight = std::round(m.LineHeight() * s.lineSpacing);
    float height = lines.empty() ? 0 : lineHeight * (lines.size() - 1) + std::round(m.ascent + m.descent);
    out.extent = {widest / ppu, height / ppu};
    if (linesOut) *linesOut = std::move(lines);
    return out;
}

bool Fits(const TextLayout& layout, const TextLayoutSettings& s) {
    const float slack = 0.01f;
    return layout.extent.y <= s.size.y + slack && layout.extent.x <= s.size.x + slack;
}

}  // namespace

TextLayout MeasureText(const Font& font, std::string_view utf8, const TextLayoutSettings& settings, int fontSize) {
    return Measure(font, DecodeUtf8(utf8), settings, fontSize, nullptr);
}

TextLayout LayoutText(Font& font, std::string_view utf8, const TextLayoutSettings& s) {
    std::vector<std::uint32_t> cps = DecodeUtf8(utf8);
    int size = std::max(1, s.fontSize);
    if (s.bestFit) {
        int smallest = std::clamp(s.minFontSize, 1, size);
        while (size > smallest && !Fits(Measure(font, cps, s, size, nullptr), s)) --size;
    }
    std::vector<Line> lines;
    TextLayout out = Measure(font, cps, s, size, &lines);

    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
    const int px = PixelSize(size, ppu);
    FontLineMetrics m = font.LineMetrics(static_cast<float>(px));
    const float lineHeight = std::round(m.LineHeight() * s.lineSpacing);
    const glm::vec2 align = AlignmentFromTopLeft(s.alignment);
    const glm::vec2 boxPx = s.size * ppu;
    const float blockHeight = out.extent.y * ppu;
    // The top of the block, pixels from the rectangle's bottom.
    const float top = std::round(boxPx.y - (boxPx.y - blockHeight) * align.y);

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float penX = std::round((boxPx.x - line.width) * align.x);
        float baseline = top - std::round(m.ascent) - lineHeight * static_cast<float>(li);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            std::uint32_t cp = cps[i];
            const FontGlyph& g = font.Glyph(cp, px);
            if (g.size.x > 0 && g.size.y > 0) {
                LaidGlyph lg;
                lg.codepoint = cp;
                lg.min = (glm::vec2(penX, baseline) + g.offset) / ppu;
                lg.max = lg.min + g.size / ppu;
                lg.uvMin = g.uvMin;
                lg.uvMax = g.uvMax;
                out.glyphs.push_back(lg);
            }
            penX += std::round(font.Advance(cp, static_cast<float>(px)));
            if (i + 1 < line.end) penX += std::round(font.Kerning(cp, cps[i + 1], static_cast<float>(px)));
        }
    }
    return out;
}

}  // namespace engine
