#pragma once
// Easing curves: how a tween's share of its value change follows its share of
// its time. Every curve maps 0 to 0 and 1 to 1 exactly; the Back curves
// overshoot in between (below 0 or above 1).

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

// The curve a tween takes unless it is given another: decelerating to the end.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of `t`, which is clamped to [0, 1] first.
float EvaluateEase(Ease ease, float t);

// The member's name ("OutQuad").
const char* ToString(Ease ease);

}  // namespace engine
