#include "game/ui/vert_minus_camera_fov.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace {
// Single-precision degree/radian factors; the results are meant to be these exact floats.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void VertMinusCameraFOV::Start() {
    prevWidth = designTimeWidth;
    prevHeight = designTimeHeight;
    const float designAspect = static_cast<float>(designTimeWidth) / static_cast<float>(designTimeHeight);
    hFOVInRads = 2.0f * std::atan(designAspect * std::tan(designTimeVerticalFieldOfView * kDegToRad * 0.5f));
}

void VertMinusCameraFOV::Update() {
    const glm::ivec2 screen = engine::Engine::Current().GetPlatform().ScreenSize();
    if (screen.x == prevWidth && screen.y == prevHeight) return;
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    float vertical = 2.0f * std::atan(std::tan(hFOVInRads * 0.5f) / aspect) * kRadToDeg;
    if (keepDesignHeightOnWiderScreens && vertical < designTimeVerticalFieldOfView) vertical = designTimeVerticalFieldOfView;
    camera->SetFieldOfView(vertical);
    prevWidth = screen.x;
    prevHeight = screen.y;
}

void VertMinusCameraFOV::Reflect(engine::FieldVisitor& v) {
    v.Field("camera", camera);
    v.Field("designTimeVerticalFieldOfView", designTimeVerticalFieldOfView);
    v.Field("designTimeWidth", designTimeWidth);
    v.Field("designTimeHeight", designTimeHeight);
    v.Field("keepDesignHeightOnWiderScreens", keepDesignHeightOnWiderScreens);
}
