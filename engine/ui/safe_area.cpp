#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void SafeArea::AnchorsFor(glm::ivec2 screen, glm::vec4 insets, glm::vec2& anchorMin, glm::vec2& anchorMax) {
    glm::vec2 size(std::max(screen.x, 1), std::max(screen.y, 1));
    insets = glm::max(insets, glm::vec4(0.0f));
    glm::vec2 lo(insets.x, insets.y), hi(insets.z, insets.w);
    // Insets that overlap leave no safe part: meet in the middle.
    for (int axis = 0; axis < 2; ++axis)
        if (lo[axis] + hi[axis] > size[axis]) {
            float scale = size[axis] / (lo[axis] + hi[axis]);
            lo[axis] *= scale, hi[axis] *= scale;
        }
    anchorMin = lo / size;
    anchorMax = glm::vec2(1.0f) - hi / size;
}

void SafeArea::Apply() {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect) return;
    const Platform& platform = Engine::Current().GetPlatform();
    glm::ivec2 screen = platform.ScreenSize();
    glm::vec4 insets = platform.SafeAreaInsets();
    if (screen == appliedScreen_ && insets == appliedInsets_) return;
    appliedScreen_ = screen;
    appliedInsets_ = insets;
    glm::vec2 lo, hi;
    AnchorsFor(screen, insets, lo, hi);
    rect->SetAnchors(lo, hi);
    rect->SetSizeDelta(glm::vec2(0.0f));
    rect->SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace engine
