#pragma once
// VertMinusCameraFOV: keeps a camera's horizontal field of view at its design
// value on any screen shape by changing the vertical field of view. Before the
// first frame it computes the horizontal field of view of the design
// resolution; every frame in which the screen size differs from the last
// applied one it sets the camera's vertical field of view for the new aspect.
// While the screen keeps the design size the camera is left as it is. Changing
// the public values after the first frame has no effect. Without a camera it
// raises NullReferenceError on the first frame with a new screen size.
//
// With the defaults (60 degrees at 1280 x 720) the kept horizontal field of
// view is about 91.49 degrees: 720 x 1280 gets about 122.55, 1920 x 1080 gets 60.
//
// keepDesignHeightOnWiderScreens (off unless the scene sets it): on a screen
// wider than the design shape the vertical field of view never drops below
// the design value, so a portrait design keeps its whole height in view on a
// tablet or a landscape desktop window instead of being cropped top and bottom.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

class VertMinusCameraFOV : public engine::Component {
    DEFLECT_COMPONENT(VertMinusCameraFOV)
public:
    engine::Ref<engine::Camera> camera;
    float designTimeVerticalFieldOfView = 60.0f;
    int designTimeWidth = 1280;
    int designTimeHeight = 720;
    bool keepDesignHeightOnWiderScreens = false;

    void Start() override;
    void Update() override;

    // The kept horizontal field of view in radians (valid from the first frame on).
    float HorizontalFieldOfViewRadians() const noexcept { return hFOVInRads; }

    // "camera", "designTimeVerticalFieldOfView", "designTimeWidth", "designTimeHeight",
    // "keepDesignHeightOnWiderScreens".
    void Reflect(engine::FieldVisitor& v) override;

private:
    float hFOVInRads = 0.0f;
    int prevWidth = 0;
    int prevHeight = 0;
};
