#pragma once
// RectMask: clips every graphic below its object (and on it) to its
// rectangle on the screen. Nested masks clip to the overlap of their
// rectangles. Only drawing is clipped; the pointer still hits what lies
// outside. Its rectangle is taken axis-aligned (the screen bounds).

#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {
    DEFLECT_COMPONENT(RectMask)
public:
    RectMask() { AddKind(component_kind::kRectMask); }
    void Reflect(FieldVisitor&) override {}
};

}  // namespace engine
