#include "engine/ui/horizontal_layout_group.h"

#include <algorithm>
#include <vector>

namespace engine {

void HorizontalLayoutGroup::ArrangeChildren() {
    RectTransform* self = GetRectTransform();
    if (!self) return;
    const std::vector<RectTransform*>& children = LayoutChildren();
    if (children.empty()) return;

    const RectOffset& padding = Padding();
    glm::vec2 inner = self->Size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    glm::vec2 align = AlignmentFromTopLeft(ChildAlignment());
    auto count = static_cast<float>(children.size());

    const bool shrinkable = shrinkToFit_ && !controlWidth_;
    std::vector<float>& widths = widths_;
    widths.clear();
    float total = spacing_ * (count - 1);
    for (RectTransform* child : children) {
        widths.push_back(controlWidth_ || shrinkable ? PreferredSize(*child, RectTransform::Axis::Horizontal)
                                                     : child->Size().x);
        total += widths.back();
    }
    float scale = 1.0f;
    float spacing = spacing_;
    if (shrinkable && total > inner.x && total > 0) {
        scale = std::max(inner.x, 0.0f) / total;
        for (float& width : widths) width *= scale;
        spacing *= scale;
        total = inner.x;
    }
    float surplus = inner.x - total;
    float slotExtra = 0;
    if (expandWidth_ && surplus > 0) {
        slotExtra = surplus / count;
        surplus = 0;
    }

    float x = static_cast<float>(padding.left) + surplus * align.x;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        float slot = widths[i] + slotExtra;
        float width = controlWidth_ ? slot : widths[i];
        float height = shrinkable ? PreferredSize(child, RectTransform::Axis::Vertical) * scale : child.Size().y;
        if (controlHeight_)
            height = expandHeight_ ? inner.y : PreferredSize(child, RectTransform::Axis::Vertical);
        glm::vec2 topLeft{x + (slot - width) * align.x,
                          static_cast<float>(padding.top) + (inner.y - height) * align.y};
        Place(child, topLeft, {width, height});
        x += slot + spacing;
    }
}

void HorizontalLayoutGroup::Reflect(FieldVisitor& v) {
    LayoutGroup::Reflect(v);
    v.Field("spacing", spacing_);
    v.Field("childControlWidth", controlWidth_);
    v.Field("childControlHeight", controlHeight_);
    v.Field("childForceExpandWidth", expandWidth_);
    v.Field("childForceExpandHeight", expandHeight_);
    v.Field("childShrinkToFit", shrinkToFit_);
}

}  // namespace engine
