#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;
// The overshoot of the Back curves (about 10 %).
constexpr float kBack = 1.70158f;

float OutOf(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }
float InOutOf(float (*in)(float), float t) {
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Sine(float t) { return 1.0f - std::cos(t * kHalfPi); }
float Back(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }

}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return Quad(t);
        case Ease::OutQuad: return OutOf(Quad, t);
        case Ease::InOutQuad: return InOutOf(Quad, t);
        case Ease::InCubic: return Cubic(t);
        case Ease::OutCubic: return OutOf(Cubic, t);
        case Ease::InOutCubic: return InOutOf(Cubic, t);
        case Ease::InSine: return Sine(t);
        case Ease::OutSine: return OutOf(Sine, t);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::InBack: return Back(t);
        case Ease::OutBack: return OutOf(Back, t);
    }
    return t;
}

const char* ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
    }
    return "Linear";
}

}  // namespace engine
