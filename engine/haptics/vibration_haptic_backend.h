#pragma once
// VibrationHapticBackend: haptic pulses as the browser's plain vibration
// (navigator.vibrate), each kind of pulse a short pattern of its own. Where
// the browser or device cannot vibrate, pulses do nothing. Browser build only.

#include <vector>

#include "engine/haptics/haptic_backend.h"

namespace engine {

class VibrationHapticBackend : public HapticBackend {
public:
    // Switching off stops a pattern under way.
    void SetActive(bool active) override;
    void Play(HapticType type, const HapticOptions& options) override;

    // Vibrate, pause, vibrate... in milliseconds; empty for None.
    static std::vector<int> Pattern(HapticType type);
};

}  // namespace engine
