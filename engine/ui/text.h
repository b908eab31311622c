#pragma once
// Text: a label (UTF-8), drawn in its colour inside its rectangle with the
// given alignment, in its font or, when it has none, the canvas renderer's
// default font. How lines wrap and what best fit does: text_layout.h.

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
    DEFLECT_COMPONENT(Text)
public:
    Text() { AddKind(component_kind::kText); }
    // `graphic` as a Text, or nullptr; no dynamic_cast.
    static const Text* Of(const Graphic& graphic) noexcept {
        return graphic.IsKind(component_kind::kText) ? static_cast<const Text*>(&graphic) : nullptr;
    }
    const std::string& GetText() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // In canvas units (pixels at a canvas scale of 1); at least 1.
    int FontSize() const noexcept { return fontSize_; }
    void SetFontSize(int size) noexcept { fontSize_ = size < 1 ? 1 : size; }
    TextAnchor Alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAnchor alignment) noexcept { alignment_ = alignment; }
    // Empty: the renderer's default font.
    Ref<Font> GetFont() const noexcept { return font_; }
    void SetFont(Ref<Font> font) noexcept { font_ = font; }
    // Lines break at the right edge (on by default); off, they run past it.
    bool Wrap() const noexcept { return wrap_; }
    void SetWrap(bool wrap) noexcept { wrap_ = wrap; }
    // Shrinks the size, down to MinFontSize(), until the text fits its rectangle.
    bool BestFit() const noexcept { return bestFit_; }
    void SetBestFit(bool bestFit) noexcept { bestFit_ = bestFit; }
    int MinFontSize() const noexcept { return minFontSize_; }
    void SetMinFontSize(int size) noexcept { minFontSize_ = size < 1 ? 1 : size; }
    // Multiplies the font's line height; not below 0.
    float LineSpacing() const noexcept { return lineSpacing_; }
    void SetLineSpacing(float spacing) noexcept { lineSpacing_ = spacing < 0 ? 0 : spacing; }

    void Reflect(FieldVisitor& visitor) override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    Ref<Font> font_;
    bool wrap_ = true;
    bool bestFit_ = false;
    int minFontSize_ = 10;
    float lineSpacing_ = 1.0f;
};

}  // namespace engine
