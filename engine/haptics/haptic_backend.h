#pragma once
// HapticBackend: the seam between the haptics model and the device (phone
// vibration, controller rumble). The engine installs a RecordingHapticBackend
// until a platform installs its own (Haptics::SetBackend). A backend reports
// a failure by throwing (engine::Error or any std::exception): callers that
// must go on catch it.

#include "engine/haptics/haptic_options.h"
#include "engine/haptics/haptic_type.h"

namespace engine {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    // Told when haptics as a whole are switched on or off.
    virtual void SetActive(bool active) = 0;
    // Plays one pulse (never None, and only while haptics are on).
    virtual void Play(HapticType type, const HapticOptions& options) = 0;
};

}  // namespace engine
