#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::Volume() { return AudioSystem::Current().Volume(); }

void AudioListener::SetVolume(float volume) { AudioSystem::Current().SetVolume(volume); }

}  // namespace engine
