#pragma once
// BoardFraming: keeps the whole board in view. On the main camera's object it
// places the camera (its rotation and field of view stay as they are) so that
// every ground cell of the level (not those of the reserve area below
// z = -10) and the ring of gutter cells around them
// fill as much as they can of the free area: the screen's safe area less the
// bands that the interface takes at the top and at the bottom (the `reserved`
// rectangles: the level badge, the counters, the build panel, the power
// slider...), with `margin` pixels to spare. On a screen taller than wide a
// reserved rectangle above the free area's middle takes a band from the top,
// one below it from the bottom; on a screen wider than tall the interface
// stands in columns, and a rectangle right of the middle takes a band from
// the right, one left of it from the left. Hidden ones count too, so the
// board does not move between phases.
//
// It frames again whenever the screen, the reserved bands or the level change
// (checked in LateUpdate, after the field-of-view keeper); in between it
// costs a few rectangle reads a frame and allocates nothing.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class GameRoot;

class BoardFraming : public engine::Component {
    DEFLECT_COMPONENT(BoardFraming)
public:
    // World units added around the outermost cells' centres: half a cell and
    // the gutter ring (one more cell) on every side.
    float ringMargin = 7.5f;
    // Height above the ground that must stay in view too (block tops).
    float blockHeight = 1.0f;
    // Screen pixels kept free between the board and the free area's edges.
    float margin = 12.0f;

    // The free area of the last framing, in screen pixels.
    const engine::Rect& FreeArea() const noexcept { return free_; }
    // The corners of the framed board in the world (empty before the first framing).
    const std::vector<glm::vec3>& BoardCorners() const noexcept { return corners_; }
    // The free area for the current screen and reserved rectangles.
    engine::Rect ComputeFreeArea() const;
    // Places the camera now for the current level and screen.
    void Frame();

    void LateUpdate() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    bool CollectBoard();

    engine::Ref<engine::Camera> camera;
    std::vector<engine::Ref<engine::RectTransform>> reserved;

    engine::Ref<GameRoot> framedRoot_;
    std::size_t framedPoints_ = 0;
    engine::Rect free_{};
    std::vector<glm::vec3> corners_;
};
