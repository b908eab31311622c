#pragma once
// Canvas: the root of a screen-space UI. It covers the whole screen: its
// RectTransform is sized to the screen (in canvas units), centred on it, and
// scaled by ScaleFactor(), so that a descendant's world position is its
// position on the screen in pixels (bottom-left origin).
//
// Scale modes:
//   ConstantPixelSize    ScaleFactor() = ConstantScaleFactor().
//   ScaleWithScreenSize  the UI is designed at ReferenceResolution and scaled
//                        to the screen: MatchWidthOrHeight 0 follows the
//                        width, 1 the height, values between blend the two
//                        ratios geometrically: 2^lerp(log2 w/W, log2 h/H, m).
//
// Draw order is hierarchy order within a canvas (later siblings on top) and
// SortOrder between canvases (higher on top; equal orders by scene order).
// A canvas below another canvas is part of the outer one. A canvas's object is
// expected to be a scene root.
//
// The canvases follow the screen at every UI update (each frame's Input stage,
// before pointer events) and lay out their layout groups; a renderer draws
// after calling UpdateCanvases() and walking RootCanvases() / VisitGraphics().
// A canvas registers itself with the engine's CanvasRegistry while it is
// enabled on an active object of a loaded scene (canvas_registry.h); that is
// how RootCanvases() finds them without searching the scenes.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/canvas_group.h"

namespace engine {

class GameObject;
class CanvasRegistry;
class Graphic;
class LayoutGroup;
class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
    DEFLECT_COMPONENT(Canvas)
public:
    CanvasScaleMode ScaleMode() const noexcept { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) noexcept { scaleMode_ = mode; }
    glm::vec2 ReferenceResolution() const noexcept { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution) noexcept { referenceResolution_ = resolution; }
    float MatchWidthOrHeight() const noexcept { return match_; }
    // Clamped to 0..1.
    void SetMatchWidthOrHeight(float match) noexcept;
    float ConstantScaleFactor() const noexcept { return constantScale_; }
    // Values of 0 or less are ignored.
    void SetConstantScaleFactor(float scale) noexcept;
    int SortOrder() const noexcept { return sortOrder_; }
    void SetSortOrder(int order) noexcept;

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    RectTransform* GetRectTransform() const;

    // Fits the canvas to the current screen and re-places everything below it.
    void Refresh();
    // Refresh, when the screen, the scale factor or the hierarchy changed
    // since the last one (or the canvas was moved); otherwise everything below
    // is still in place, as layout setters re-place at once.
    void RefreshIfChanged();
    // Runs the layout groups below it, parents before children.
    void ArrangeLayouts();
    // Calls fn for every enabled graphic on an active object below the canvas,
    // in draw order (back to front), with the combined canvas groups above it.
    void VisitGraphics(const std::function<void(Graphic&, const CanvasGroupState&)>& fn) const;

    // The outermost canvas on `object` or above it, or nullptr.
    static Canvas* RootCanvasOf(const GameObject& object);
    // Active, enabled outermost canvases of the loaded scenes, back to front
    // (CanvasRegistry::RootCanvases() of the current engine: see there for
    // the order and how long the list stays valid).
    static const std::vector<Canvas*>& RootCanvases();
    // Refresh and ArrangeLayouts for every root canvas.
    static void UpdateCanvases();

    Canvas() { AddKind(component_kind::kCanvas); }
    ~Canvas() override;
    void Awake() override;
    // Joins the registry and fits itself to the screen at once, so that UI
    // made right after it is placed correctly.
    void OnEnable() override;
    // Leaves the registry.
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    friend class CanvasRegistry;
    CanvasRegistry* registry_ = nullptr;  // set while registered
    // What the last Refresh fitted to.
    glm::vec2 refreshedScreen_{-1.0f};
    float refreshedScale_ = 0.0f;
    std::uint64_t refreshedVersion_ = 0;
    std::vector<LayoutGroup*> layoutGroups_;  // every group below, parents first, as of layoutGroupsVersion_
    std::uint64_t layoutGroupsVersion_ = 0;

    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
    int sortOrder_ = 0;
};

}  // namespace engine
