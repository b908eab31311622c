#include "engine/input/long_press_gesture_recognizer.h"

#include <glm/geometric.hpp>

#include "engine/input/input_state.h"

namespace engine {
namespace {
// Frame times are sums of floating-point steps: 36 frames of 1/60 s must count as 0.6 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void LongPressGestureRecognizer::Reset() {
    GestureRecognizer::Reset();
    tracking_ = false;
    waitingForRelease_ = false;
}

void LongPressGestureRecognizer::Update(const GestureFrame& frame) {
    const InputState& input = frame.input;
    switch (State()) {
        case GestureState::Began:
        case GestureState::Executing:
            SetFocusPoint(input.PointerPosition());
            if (input.PointerReleased() || !input.PointerHeld()) {
                tracking_ = false;
                Report(GestureState::Ended);
            } else {
                Report(GestureState::Executing);
            }
            return;
        case GestureState::Ended:
            SetStateQuietly(GestureState::Possible);
            break;
        case GestureState::Failed:
            if (waitingForRelease_) {
                if (input.PointerHeld() && !input.PointerReleased()) return;
                waitingForRelease_ = false;
            }
            SetStateQuietly(GestureState::Possible);
            // A release is not a new press: wait for the next one.
            if (!input.PointerDown()) return;
            break;
        case GestureState::Possible:
            break;
    }
    UpdateTracking(frame);
}

void LongPressGestureRecognizer::UpdateTracking(const GestureFrame& frame) {
    const InputState& input = frame.input;
    if (!tracking_) {
        if (!input.PointerDown()) return;
        tracking_ = true;
        startTime_ = frame.time;
        startPoint_ = input.PointerPosition();
    }
    SetFocusPoint(input.PointerPosition());
    if (input.PointerReleased() || !input.PointerHeld()) {
        tracking_ = false;
        Report(GestureState::Failed);
        return;
    }
    float moved = glm::distance(input.PointerPosition(), startPoint_);
    if (moved > allowableMovement_ * frame.pixelsPerCm) {
        tracking_ = false;
        waitingForRelease_ = true;
        Report(GestureState::Failed);
        return;
    }
    if (frame.time - startTime_ + kTimeEpsilon >= minimumDuration_) Report(GestureState::Began);
}

}  // namespace engine
