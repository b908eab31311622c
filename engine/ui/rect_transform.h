#pragma once
// RectTransform: the Transform of a UI object. It places a rectangle inside
// its parent's rectangle:
//
//   anchorMin, anchorMax  fractions (0..1) of the parent's rectangle; equal
//                         anchors pin a point, different ones stretch an area
//   sizeDelta             the size minus the size of the anchored area
//                         (with equal anchors: the size itself)
//   pivot                 the fraction of this rectangle that is its origin
//   anchoredPosition      where the pivot sits relative to the reference point
//                         of the anchors (the anchored area's point at `pivot`)
//
// Under a screen-space canvas the world position of a UI object is its pivot's
// screen position in pixels (bottom-left origin), and ScreenRect() its
// rectangle on the screen. A RectTransform without a RectTransform parent (a
// canvas root) is placed by anchoredPosition alone and sized by sizeDelta.
//
// The layout values are the truth. Their setters re-place this object and its
// UI descendants at once. Moving the object through the Transform API (a
// tween, SetPosition) is taken over into anchoredPosition. After re-parenting,
// or when the screen changes, positions follow at the next UI update (every
// frame's Input stage, or Canvas::UpdateCanvases()); re-parent with
// SetParent(parent, false) to keep the layout values (true keeps the world
// position and rescales the object under a scaled canvas).
//
// Create UI objects with
//   GameObject::Create(name, scene, std::make_unique<RectTransform>()).

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform : public Transform {
    DEFLECT_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() { AddKind(component_kind::kRectTransform); }
    // `transform` as a RectTransform, or nullptr; no dynamic_cast.
    static RectTransform* Of(Transform* transform) noexcept {
        return transform && transform->IsKind(component_kind::kRectTransform) ? static_cast<RectTransform*>(transform)
                                                                               : nullptr;
    }
    static const RectTransform* Of(const Transform* transform) noexcept {
        return Of(const_cast<Transform*>(transform));
    }

    glm::vec2 AnchorMin() const noexcept { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const noexcept { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const noexcept { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    // Includes any move made through the Transform API since the last layout.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const noexcept { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    // Gives the rectangle this size along one axis by changing sizeDelta; the anchors stay.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle's size in its own (unscaled) units.
    glm::vec2 Size() const;
    // The rectangle in its own coordinates, the pivot at the origin.
    Rect LocalRect() const;
    // Corners in world space (screen pixels under a canvas): bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The screen-space bounds of the world corners.
    Rect ScreenRect() const;
    // True when the screen point falls inside the rectangle (rotation and scale honoured).
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A screen point in this rectangle's own coordinates.
    glm::vec2 ScreenToLocalPoint(glm::vec2 screenPoint) const;

    // The parent's RectTransform, or nullptr at a UI root.
    RectTransform* ParentRect() const noexcept;

    // Re-places this object and its UI descendants from their layout values.
    void UpdateLayout();
    // Takes moves made through the Transform API into the layout values here
    // and below, then re-places (what every layout setter does).
    void Relayout() { Change([] {}); }

    void Reflect(FieldVisitor& visitor) override;

private:
    // Where the pivot sits, in the parent's coordinates, when anchoredPosition is zero.
    glm::vec2 AnchorReference() const;
    // Takes moves made through the Transform API into anchoredPosition, here and below.
    void CommitMoves();
    template <class F>
    void Change(F&& change) {
        CommitMoves();
        change();
        UpdateLayout();
    }

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    // The local position that the last layout wrote; anything else came from outside.
    glm::vec2 writtenLocal_{0.0f};
};

}  // namespace engine
