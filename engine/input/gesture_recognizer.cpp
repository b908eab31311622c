#include "engine/input/gesture_recognizer.h"

namespace engine {

const char* ToString(GestureState state) {
    switch (state) {
        case GestureState::Possible: return "Possible";
        case GestureState::Began: return "Began";
        case GestureState::Executing: return "Executing";
        case GestureState::Ended: return "Ended";
        case GestureState::Failed: return "Failed";
    }
    return "Possible";
}

void GestureRecognizer::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) Reset();
}

void GestureRecognizer::Reset() { state_ = GestureState::Possible; }

void GestureRecognizer::Report(GestureState state) {
    state_ = state;
    if (state != GestureState::Possible) stateUpdated_.Invoke(*this);
}

}  // namespace engine
