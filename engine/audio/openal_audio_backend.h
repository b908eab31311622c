#pragma once
// OpenAlAudioBackend: plays the sound model through OpenAL (OpenAL Soft on
// the desktop, emscripten's Web Audio OpenAL in the browser).
//
// Sounds are not placed in space: every source plays at the listener, as
// the game's board is small and seen from one camera. A clip's samples are
// uploaded once, on first play, into a buffer kept until the clip is gone
// (checked at every play). Each AudioSource has one source of its own for
// Play; one-shots share a pool of kOneShotVoices sources and, when all are
// busy, replace the one that started first. A clip without samples plays
// nothing. The listener's volume is AL_GAIN of the listener.
//
// Open() returns nullptr when there is no device (no sound card, no server):
// the caller keeps the silent backend. InstallOpenAlAudio() does just that
// and warns once.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
public:
    static constexpr int kOneShotVoices = 16;

    // nullptr when no device or context can be had.
    static std::unique_ptr<OpenAlAudioBackend> Open();
    ~OpenAlAudioBackend() override;

    void SetListenerVolume(float volume) override;
    void Play(const AudioRequest& request) override;
    void PlayOneShot(const AudioRequest& request) override;
    void Stop(ObjectId source) override;
    // Hands the clip's samples to the device now (see AudioBackend::Prepare).
    void Prepare(const AudioClip& clip) override;
    bool PlaysSamples() const override { return true; }
    // Pauses the sources that play and, on resume, those only.
    void SetPaused(bool paused) override;

    // True while any source plays.
    bool AnyPlaying() const;
    // The device's name, as OpenAL reports it.
    const char* DeviceName() const;

private:
    OpenAlAudioBackend(void* device, void* context);
    // The buffer of the request's clip (0 when it has no samples).
    unsigned Buffer(const AudioClip& clip);
    void Start(unsigned source, const AudioRequest& request, unsigned buffer);
    void ReleaseGoneClips();

    void* device_;
    void* context_;
    std::unordered_map<ObjectId, unsigned> buffers_;
    std::unordered_map<ObjectId, unsigned> ownSources_;
    std::vector<unsigned> voices_;
    std::vector<std::uint64_t> voiceStarted_;
    std::uint64_t starts_ = 0;
    bool paused_ = false;
    std::vector<unsigned> pausedSources_;
};

// Installs an OpenAlAudioBackend in the running engine's AudioSystem; with
// no device it logs one warning ("No audio device ... the game runs silent")
// and leaves the silent backend in place. Returns whether sound is on.
bool InstallOpenAlAudio();

}  // namespace engine
