#pragma once
// LayoutElement: what a UI object asks of the layout group above it.

#include "engine/core/component.h"

namespace engine {

class LayoutElement : public Component {
    DEFLECT_COMPONENT(LayoutElement)
public:
    LayoutElement() { AddKind(component_kind::kLayoutElement); }

    // The first LayoutElement on `object`, or nullptr; no dynamic_cast.
    static const LayoutElement* On(const GameObject& object) noexcept;
    // Left out of the group's layout entirely; the object keeps its own placement.
    bool IgnoreLayout() const noexcept { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) noexcept { ignoreLayout_ = ignore; }
    // Sizes a group that controls child sizes gives it; negative: unset (its current size counts).
    float PreferredWidth() const noexcept { return preferredWidth_; }
    void SetPreferredWidth(float width) noexcept { preferredWidth_ = width; }
    float PreferredHeight() const noexcept { return preferredHeight_; }
    void SetPreferredHeight(float height) noexcept { preferredHeight_ = height; }

    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("ignoreLayout", ignoreLayout_);
        visitor.Field("preferredWidth", preferredWidth_);
        visitor.Field("preferredHeight", preferredHeight_);
    }

private:
    bool ignoreLayout_ = false;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
};

}  // namespace engine
