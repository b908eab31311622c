#include "engine/platform/sdl/sdl_haptic_backend.h"

#include <SDL.h>


namespace engine {

SdlHapticBackend::SdlHapticBackend(HapticPulses pulses) : pulses_(pulses) {}

SdlHapticBackend::~SdlHapticBackend() {
    Close();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHapticBackend::SetActive(bool active) {
    if (active && !initialised_) {
        // Either part may be missing (no haptic support built in, no joystick access): go on with what there is.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_InitSubSystem(SDL_INIT_HAPTIC);
        initialised_ = true;
        Refresh();
    }
}

void SdlHapticBackend::Close() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    for (SDL_Haptic* h : motors_) SDL_HapticClose(h);
    controllers_.clear();
    motors_.clear();
}

void SdlHapticBackend::Refresh() {
    Close();
    if (!initialised_) return;
    joysticks_ = SDL_NumJoysticks();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            if (SDL_GameControllerHasRumble(c)) controllers_.push_back(c);
            else SDL_GameControllerClose(c);
        }
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        // Joystick motors are driven through their controllers above.
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) motors_.push_back(h);
        else SDL_HapticClose(h);
    }
}

void SdlHapticBackend::Play(HapticType type, const HapticOptions& options) {
    if (initialised_ && SDL_NumJoysticks() != joysticks_) Refresh();
    HapticPulse pulse = pulses_.Pulse(type);
    if (pulse.milliseconds <= 0 || pulse.strength <= 0.0f) return;
    bool reached = false;
    auto strength = static_cast<Uint16>(pulse.strength * 0xFFFF);
    if (options.rumbleController) {
        for (SDL_GameController* c : controllers_) {
            SDL_Joystick* joystick = SDL_GameControllerGetJoystick(c);
            if (options.controllerId >= 0 && SDL_JoystickInstanceID(joystick) != options.controllerId) continue;
            reached |= SDL_GameControllerRumble(c, strength, strength, static_cast<Uint32>(pulse.milliseconds)) == 0;
        }
    }
    for (SDL_Haptic* h : motors_)
        reached |= SDL_HapticRumblePlay(h, pulse.strength, static_cast<Uint32>(pulse.milliseconds)) == 0;
    if (reached) ++played_;
}

}  // namespace engine
