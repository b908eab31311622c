#pragma once
// Text: a label, drawn in its colour inside its rectangle with the given
// alignment. Fonts and glyph layout belong to the renderer; this is the data.

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
    DEFLECT_COMPONENT(Text)
public:
    const std::string& GetText() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // In canvas units (pixels at a canvas scale of 1); at least 1.
    int FontSize() const noexcept { return fontSize_; }
    void SetFontSize(int size) noexcept { fontSize_ = size < 1 ? 1 : size; }
    TextAnchor Alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAnchor alignment) noexcept { alignment_ = alignment; }

    void Reflect(FieldVisitor& visitor) override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
