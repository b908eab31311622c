#pragma once
// LayoutGroup: a component that places the children of its UI object. The
// canvas runs every enabled layout group at each UI update, parents before
// children, so a group may size a child that has a group of its own.
//
// A group drives the children it places: it sets their anchors to its own
// top-left corner, their size and their anchored position (their pivots stay).
// Children take part when they are active, have a RectTransform and do not
// carry a LayoutElement with ignoreLayout; they are placed in sibling order.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class LayoutGroup : public Component {
public:
    const RectOffset& Padding() const noexcept { return padding_; }
    void SetPadding(const RectOffset& padding) noexcept { padding_ = padding; }
    // Where the children sit when they do not fill the group.
    TextAnchor ChildAlignment() const noexcept { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) noexcept { childAlignment_ = alignment; }

    // Places the children now (the canvas calls it at every UI update).
    virtual void ArrangeChildren() = 0;

    void Reflect(FieldVisitor& visitor) override;

protected:
    LayoutGroup() { AddKind(component_kind::kLayoutGroup); }

    RectTransform* GetRectTransform() const;
    // The children the group places, in order. The list is kept between calls
    // (no allocation per frame) and is valid until the next call.
    const std::vector<RectTransform*>& LayoutChildren() const;
    // A child's preferred size along an axis: its LayoutElement's, when set, else its current size.
    static float PreferredSize(const RectTransform& child, RectTransform::Axis axis);
    // Puts a child's rectangle at `topLeft` (measured right and down from the
    // group's top-left corner) with `size`.
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);

private:
    mutable std::vector<RectTransform*> layoutChildren_;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
