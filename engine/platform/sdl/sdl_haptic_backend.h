#pragma once
// SdlHapticBackend: haptic pulses as SDL rumble. Each pulse of a type rumbles
// with that type's strength and length (HapticSettings): the game
// controllers (when the pulse asks for them: every connected one, or the one
// with its controllerId) and the device's own rumble motor where SDL has one
// (a phone's vibrator). Devices are looked for when haptics are switched on
// and again when a pulse finds that the number of joysticks changed. With no
// device a pulse does nothing: it never fails for want of hardware.

#include <vector>

#include "engine/haptics/haptic_backend.h"
#include "engine/haptics/haptic_settings.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace engine {

class SdlHapticBackend final : public HapticBackend {
public:
    explicit SdlHapticBackend(HapticPulses pulses);
    ~SdlHapticBackend() override;

    void SetActive(bool active) override;
    void Play(HapticType type, const HapticOptions& options) override;

    // Looks for controllers and rumble motors again.
    void Refresh();
    // Devices found: controllers that rumble and rumble motors.
    int DeviceCount() const noexcept { return static_cast<int>(controllers_.size() + motors_.size()); }
    // Pulses that reached at least one device.
    int PlayedCount() const noexcept { return played_; }
    const HapticPulses& Pulses() const noexcept { return pulses_; }

private:
    void Close();

    HapticPulses pulses_;
    bool initialised_ = false;
    std::vector<_SDL_GameController*> controllers_;
    std::vector<_SDL_Haptic*> motors_;
    int played_ = 0;
    int joysticks_ = -1;
};

}  // namespace engine
