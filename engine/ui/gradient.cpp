#include "engine/ui/gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

void Gradient::SetOffset(float offset) noexcept { offset_ = std::clamp(offset, -1.0f, 1.0f); }

glm::vec4 Gradient::ColorAt(float t) const noexcept {
    return glm::mix(startColor_, endColor_, std::clamp(t + offset_, 0.0f, 1.0f));
}

void Gradient::Reflect(FieldVisitor& v) {
    v.Field("startColor", startColor_);
    v.Field("endColor", endColor_);
    v.Field("direction", direction_);
    v.Field("offset", offset_);
    offset_ = std::clamp(offset_, -1.0f, 1.0f);
}

}  // namespace engine
