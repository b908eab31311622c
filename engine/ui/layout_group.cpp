#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"

namespace engine {

RectTransform* LayoutGroup::GetRectTransform() const { return RectTransform::Of(&GetTransform()); }

const LayoutElement* LayoutElement::On(const GameObject& object) noexcept {
    for (const auto& c : object.Components())
        if (c->IsKind(component_kind::kLayoutElement)) return static_cast<const LayoutElement*>(c.get());
    return nullptr;
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*>& children = layoutChildren_;
    children.clear();
    for (Transform* child : GetTransform().Children()) {
        auto* rect = RectTransform::Of(child);
        if (!rect || !rect->GetGameObject().ActiveSelf()) continue;
        const LayoutElement* element = LayoutElement::On(rect->GetGameObject());
        if (element && element->Enabled() && element->IgnoreLayout()) continue;
        children.push_back(rect);
    }
    return children;
}

float LayoutGroup::PreferredSize(const RectTransform& child, RectTransform::Axis axis) {
    bool horizontal = axis == RectTransform::Axis::Horizontal;
    if (const LayoutElement* element = LayoutElement::On(child.GetGameObject()); element && element->Enabled()) {
        float preferred = horizontal ? element->PreferredWidth() : element->PreferredHeight();
        if (preferred >= 0) return preferred;
    }
    return horizontal ? child.Size().x : child.Size().y;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    glm::vec2 pivot = child.Pivot();
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y)});
}

void LayoutGroup::Reflect(FieldVisitor& v) {
    v.Field("paddingLeft", padding_.left);
    v.Field("paddingRight", padding_.right);
    v.Field("paddingTop", padding_.top);
    v.Field("paddingBottom", padding_.bottom);
    v.Field("childAlignment", childAlignment_);
}

}  // namespace engine
