#pragma once
// AudioSystem: the running engine's sound model (an engine service): the
// installed backend and the listener's global volume. The volume belongs to
// the engine, not to a scene, so it holds across scene loads.

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"

namespace engine {

class RecordingAudioBackend;

class AudioSystem final : public EngineService {
public:
    explicit AudioSystem(Engine& engine);

    // The running engine's audio system, made on first use. Throws
    // NotSupportedError when no engine runs.
    static AudioSystem& Current();
    static AudioSystem* CurrentOrNull();

    AudioBackend& Backend() noexcept { return *backend_; }
    // Installs a backend and hands it the current volume; nullptr installs a
    // fresh RecordingAudioBackend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The installed backend when it is the recording backend, else nullptr.
    RecordingAudioBackend* Recorder() noexcept;

    float Volume() const noexcept { return volume_; }
    // Clamped to 0..1; a value that is not a number is ignored.
    void SetVolume(float volume);

private:
    std::unique_ptr<AudioBackend> backend_;
    float volume_ = 1.0f;
};

}  // namespace engine
