#include "engine/haptics/recording_haptic_backend.h"

#include "engine/base/errors.h"

namespace engine {

void RecordingHapticBackend::Play(HapticType type, const HapticOptions& options) {
    if (!failure_.empty()) {
        ++failed_;
        throw Error(failure_);
    }
    pulses_.push_back(Pulse{type, options, options.owner.Id()});
}

}  // namespace engine
