#pragma once
// AudioBackend: the seam between the sound model and a sound API. The model
// decides what plays (clip, gain, pitch, looping, where); a backend makes the
// sound. The engine installs a RecordingAudioBackend until a platform that
// has sound installs its own (AudioSystem::SetBackend).
//
// Contract for a backend: `volume` in a request is the source's gain (its
// volume × the one-shot's scale, 0 when muted); the listener's volume is set
// apart and scales everything, also sounds already playing. Pointers are valid
// during the call only; a backend that streams a clip keeps its own copy of the
// samples or holds the clip by id and stops when Object::Find(id) is nullptr.

#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace engine {

class AudioClip;

struct AudioRequest {
    ObjectId source = 0;  // the AudioSource
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    glm::vec3 position{0.0f};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // 0..1.
    virtual void SetListenerVolume(float volume) = 0;
    // The source's own sound: replaces what it played with Play before.
    virtual void Play(const AudioRequest& request) = 0;
    // A sound that overlaps whatever the source plays; it runs to its end.
    virtual void PlayOneShot(const AudioRequest& request) = 0;
    // Ends the source's own sound (not its one-shots).
    virtual void Stop(ObjectId source) = 0;
    // Gets ready to play `clip` (a source that holds it was enabled), so that
    // its first play while the game runs costs no more than any later one.
    // Optional; playing a clip that was never prepared must work as well.
    virtual void Prepare(const AudioClip& /*clip*/) {}
    // True when the backend plays clips' samples; false for one that only
    // notes what plays and for how long, for which clips are loaded with
    // their lengths alone (see RegisterAudioAssets).
    virtual bool PlaysSamples() const { return false; }
    // Holds every sound where it is while the game is paused (a minimised
    // window), and lets them go on from there. Optional.
    virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace engine
