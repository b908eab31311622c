#include "engine/ui/text.h"

namespace engine {

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("alignment", alignment_);
    if (fontSize_ < 1) fontSize_ = 1;
}

}  // namespace engine
