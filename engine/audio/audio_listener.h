#pragma once
// AudioListener: where the player's ears are (a component, normally on the
// main camera), and the global volume of every sound of the game.

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
    DEFLECT_COMPONENT(AudioListener)
public:
    AudioListener() = default;

    // The running engine's global volume, 0..1 (1 at start). Setting it
    // applies at once, to sounds already playing too; it holds for the rest of
    // the run, across scene loads. Values outside 0..1 are clamped.
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace engine
