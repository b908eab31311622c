#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {
namespace {
glm::vec2 Xy(const glm::vec3& v) { return {v.x, v.y}; }
}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    if (anchor != anchorMin_) Change([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    if (anchor != anchorMax_) Change([&] { anchorMax_ = anchor; });
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min != anchorMin_ || max != anchorMax_) Change([&] {
            anchorMin_ = min;
            anchorMax_ = max;
        });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot != pivot_) Change([&] { pivot_ = pivot; });
}

glm::vec2 RectTransform::AnchoredPosition() const {
    glm::vec2 local = Xy(LocalPosition());
    return local == writtenLocal_ ? anchoredPosition_ : local - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // Unmoved since the last layout and given the same place: already placed, as is everything below.
    if (position == anchoredPosition_ && Xy(LocalPosition()) == writtenLocal_) return;
    Change([&] { anchoredPosition_ = position; });
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (sizeDelta != sizeDelta_) Change([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->Size()[i] : 0.0f;
    glm::vec2 delta = sizeDelta_;
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

glm::vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::LocalRect() const {
    glm::vec2 size = Size();
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    Rect r = LocalRect();
    return {TransformPoint({r.x, r.y, 0.0f}), TransformPoint({r.x, r.y + r.height, 0.0f}),
            TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Rect RectTransform::ScreenRect() const {
    auto corners = WorldCorners();
    glm::vec2 min = Xy(corners[0]), max = Xy(corners[0]);
    for (const auto& c : corners) {
        min = glm::min(min, Xy(c));
        max = glm::max(max, Xy(c));
    }
    return Rect::MinMax(min, max);
}

glm::vec2 RectTransform::ScreenToLocalPoint(glm::vec2 screenPoint) const {
    return Xy(InverseTransformPoint({screenPoint.x, screenPoint.y, Position().z}));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    // A zero scale gives non-finite coordinates, which no rectangle contains.
    return LocalRect().Contains(ScreenToLocalPoint(screenPoint));
}

RectTransform* RectTransform::ParentRect() const noexcept { return Of(Parent()); }

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    Rect area = parent->LocalRect();
    glm::vec2 anchorPoint = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return area.Min() + area.Size() * anchorPoint;
}

void RectTransform::CommitMoves() {
    anchoredPosition_ = AnchoredPosition();
    writtenLocal_ = Xy(LocalPosition());
    for (Transform* child : Children())
        if (auto* rect = Of(child)) rect->CommitMoves();
}

void RectTransform::UpdateLayout() {
    anchoredPosition_ = AnchoredPosition();
    glm::vec3 local = LocalPosition();
    glm::vec2 placed = AnchorReference() + anchoredPosition_;
    if (placed != Xy(local)) SetLocalPosition({placed.x, placed.y, local.z});
    writtenLocal_ = placed;
    for (Transform* child : Children())
        if (auto* rect = Of(child)) rect->UpdateLayout();
}

void RectTransform::Reflect(FieldVisitor& v) {
    // Saved values must include pending moves; loaded values decide the next layout.
    anchoredPosition_ = AnchoredPosition();
    Transform::Reflect(v);
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    writtenLocal_ = Xy(LocalPosition());
}

}  // namespace engine
