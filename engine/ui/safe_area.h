#pragma once
// SafeArea: keeps its RectTransform inside the part of the screen that the
// platform reports as safe (Platform::SafeAreaInsets: no notch, no system
// bar). Put it on a full-screen child of a canvas and the interface below it;
// backgrounds that should reach the screen's edges stay outside it.
//
// It sets its anchors to the safe fraction of the screen (with zero size
// delta and position) when it is enabled and whenever the screen size or the
// insets change, checked every frame at the late-update stage, so the layout
// is right before the interface is drawn.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {

class SafeArea : public Component {
    DEFLECT_COMPONENT(SafeArea)
public:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Reflect(FieldVisitor&) override {}

    // The anchors for a screen and its insets (left, bottom, right, top
    // pixels); insets are clamped so the safe part is never negative.
    static void AnchorsFor(glm::ivec2 screen, glm::vec4 insets, glm::vec2& anchorMin, glm::vec2& anchorMax);

private:
    void Apply();

    glm::ivec2 appliedScreen_{-1};
    glm::vec4 appliedInsets_{-1.0f};
};

}  // namespace engine
