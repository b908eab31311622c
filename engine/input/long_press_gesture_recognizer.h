#pragma once
// LongPressGestureRecognizer: the pointer pressed and held still.
//
// From a press, the recognizer tracks the pointer. It reports:
//   Began      once the pointer has stayed down MinimumDuration seconds and has
//              never been farther than AllowableMovement centimetres from where
//              it went down;
//   Executing  on every later update while the pointer stays down (it may move
//              freely now; the focus point follows it);
//   Ended      when the pointer is released after Began;
//   Failed     when, before Began, the pointer moves too far (the recognizer
//              then ignores that press until it is released) or is released.
// The focus point is the pointer's position while it is tracked, and where it
// was released at Ended.
//
// Distances are measured in centimetres of screen through the display's
// density (Platform::ScreenDpi(), or a default density when it is unknown).

#include "engine/input/gesture_recognizer.h"

namespace engine {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kDefaultMinimumDuration = 0.6f;
    static constexpr float kDefaultAllowableMovement = 0.35f;

    LongPressGestureRecognizer() : GestureRecognizer("long press") {}

    // Seconds of real time the pointer must stay down.
    float MinimumDuration() const noexcept { return minimumDuration_; }
    void SetMinimumDuration(float seconds) noexcept { minimumDuration_ = seconds < 0 ? 0 : seconds; }
    // Centimetres the pointer may move before Began; moving exactly this far is still allowed.
    float AllowableMovement() const noexcept { return allowableMovement_; }
    void SetAllowableMovement(float cm) noexcept { allowableMovement_ = cm < 0 ? 0 : cm; }

    // Where the tracked press went down, in screen pixels.
    glm::vec2 StartPoint() const noexcept { return startPoint_; }

    void Update(const GestureFrame& frame) override;
    void Reset() override;
    // While a press is tracked towards Began, and in the update after Began
    // (which reports Executing).
    bool AwaitsTime() const noexcept override {
        return State() == GestureState::Began || (State() == GestureState::Possible && tracking_);
    }

private:
    void UpdateTracking(const GestureFrame& frame);

    float minimumDuration_ = kDefaultMinimumDuration;
    float allowableMovement_ = kDefaultAllowableMovement;
    bool tracking_ = false;
    bool waitingForRelease_ = false;
    double startTime_ = 0;
    glm::vec2 startPoint_{0.0f};
};

}  // namespace engine
