#pragma once
// RecordingAudioBackend: plays nothing and records what it was asked, so that
// tests can see which sounds the game asked for. It keeps the most recent
// kMaxRecords calls.

#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

enum class AudioCall { Play, PlayOneShot, Stop, SetListenerVolume };

// "Play", "PlayOneShot", "Stop" or "SetListenerVolume".
const char* ToString(AudioCall call);

class RecordingAudioBackend final : public AudioBackend {
public:
    static constexpr std::size_t kMaxRecords = 4096;

    struct Record {
        AudioCall call;
        ObjectId source = 0;
        std::string clip;  // the clip's name; empty for Stop and SetListenerVolume
        float volume = 0.0f;  // the request's volume, or the listener's for SetListenerVolume
        // The listener volume in force when the call came.
        float listenerVolume = 1.0f;
    };

    void SetListenerVolume(float volume) override;
    void Play(const AudioRequest& request) override;
    void PlayOneShot(const AudioRequest& request) override;
    void Stop(ObjectId source) override;

    const std::deque<Record>& Records() const noexcept { return records_; }
    float ListenerVolume() const noexcept { return listenerVolume_; }
    void Clear() { records_.clear(); }

private:
    void Keep(Record record);

    std::deque<Record> records_;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
