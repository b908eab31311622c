#pragma once
// Haptics: the running engine's haptic feedback. Haptics start switched off;
// the game switches them on at start. While off, and for HapticType::None,
// Play asks nothing of the device.
//
//   engine::Haptics::SetActive(true);
//   engine::Haptics::Play(engine::HapticType::SoftImpact,
//                         {.fallbackToVibration = false, .rumbleController = true, .owner = this, .controllerId = -1});

#include <memory>

#include "engine/haptics/haptic_backend.h"
#include "engine/haptics/haptic_options.h"
#include "engine/haptics/haptic_type.h"

namespace engine {

class RecordingHapticBackend;

class Haptics {
public:
    static bool IsActive();
    static void SetActive(bool active);

    // Plays one pulse; returns whether the device was asked. What the backend
    // throws reaches the caller unchanged.
    static bool Play(HapticType type, const HapticOptions& options = {});

    static HapticBackend& Backend();
    // Installs a backend and tells it whether haptics are on; nullptr installs
    // a fresh RecordingHapticBackend.
    static void SetBackend(std::unique_ptr<HapticBackend> backend);
    // The installed backend when it is the recording backend, else nullptr.
    static RecordingHapticBackend* Recorder();
};

}  // namespace engine
