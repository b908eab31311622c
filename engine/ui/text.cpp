#include "engine/ui/text.h"

namespace engine {

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("alignment", alignment_);
    v.Field("font", font_);
    v.Field("wrap", wrap_);
    v.Field("bestFit", bestFit_);
    v.Field("minFontSize", minFontSize_);
    v.Field("lineSpacing", lineSpacing_);
    if (fontSize_ < 1) fontSize_ = 1;
    if (minFontSize_ < 1) minFontSize_ = 1;
    if (!(lineSpacing_ >= 0)) lineSpacing_ = 1.0f;
}

}  // namespace engine
