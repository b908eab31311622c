#pragma once
// HorizontalLayoutGroup: places the children side by side, left to right,
// inside the group's rectangle less its padding, Spacing apart.
//
// Each child gets a slot as wide as its width (its preferred width when the
// group controls widths). With ChildForceExpandWidth, free width is shared
// equally among the slots; otherwise the row as a whole is aligned by
// ChildAlignment (and may overflow the group when it is wider). A child
// narrower than its slot is aligned within it.
//
// Heights: with ChildControlHeight a child is as tall as the padded group
// when ChildForceExpandHeight is set, else its preferred height; without it a
// child keeps its height. Either way it is aligned vertically by ChildAlignment.
//
// ChildShrinkToFit (without ChildControlWidth): when the row is wider than the
// padded group, every child and the spacing shrink by one factor, width and
// height alike, so the whole row shows. A child's natural size is then its
// preferred size (a LayoutElement's, else its present size), so give the
// children a LayoutElement if the row should grow back as children leave.

#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
    DEFLECT_COMPONENT(HorizontalLayoutGroup)
public:
    float Spacing() const noexcept { return spacing_; }
    void SetSpacing(float spacing) noexcept { spacing_ = spacing; }
    bool ChildControlWidth() const noexcept { return controlWidth_; }
    void SetChildControlWidth(bool control) noexcept { controlWidth_ = control; }
    bool ChildControlHeight() const noexcept { return controlHeight_; }
    void SetChildControlHeight(bool control) noexcept { controlHeight_ = control; }
    bool ChildForceExpandWidth() const noexcept { return expandWidth_; }
    void SetChildForceExpandWidth(bool expand) noexcept { expandWidth_ = expand; }
    bool ChildForceExpandHeight() const noexcept { return expandHeight_; }
    void SetChildForceExpandHeight(bool expand) noexcept { expandHeight_ = expand; }
    bool ChildShrinkToFit() const noexcept { return shrinkToFit_; }
    void SetChildShrinkToFit(bool shrink) noexcept { shrinkToFit_ = shrink; }

    void ArrangeChildren() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    std::vector<float> widths_;  // kept between layouts
    float spacing_ = 0.0f;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool shrinkToFit_ = false;
    bool expandWidth_ = false;
    bool expandHeight_ = false;
};

}  // namespace engine
