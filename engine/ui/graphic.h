#pragma once
// Graphic: the base of everything a canvas draws (images, raw images, text).
// It lives on an object with a RectTransform; on any other object it has an
// empty rectangle and is never hit by the pointer.
//
// What a renderer reads from a graphic: ScreenRect() (or the RectTransform's
// world corners), DrawColor() (its colour with the alpha of its canvas groups
// applied), the kind-specific data of the derived class, and a Gradient on the
// same object if there is one. Canvas::VisitGraphics gives them in draw order.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    // Colours are linear r, g, b, a in 0..1.
    const glm::vec4& Color() const noexcept { return color_; }
    void SetColor(const glm::vec4& color) noexcept { color_ = color; }
    // Whether the pointer can hit it (it is then the target of pointer events).
    bool RaycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool target) noexcept { raycastTarget_ = target; }

    RectTransform* GetRectTransform() const;
    Rect ScreenRect() const;
    // The screen point falls on its rectangle (flags and groups are not looked at).
    bool HitTest(glm::vec2 screenPoint) const;

    // The outermost canvas above it, or nullptr.
    Canvas* GetCanvas() const;
    // The product of the enabled canvas groups' alphas on its object and above.
    float GroupAlpha() const;
    // Color() with its alpha multiplied by `groupAlpha` (by default GroupAlpha()).
    glm::vec4 DrawColor() const;
    glm::vec4 DrawColor(float groupAlpha) const noexcept;

    void Reflect(FieldVisitor& visitor) override;

protected:
    Graphic() { AddKind(component_kind::kGraphic); }

private:
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine
