#pragma once
// RecordingAudioBackend: plays nothing and records what it was asked, so that
// tests can see which sounds the game asked for. It keeps the most recent
// kMaxRecords calls; the room for them is taken when it is made, and a clip's
// name is kept once (when the clip is prepared or first played), so that
// recording a sound while the game runs costs no allocation.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/base/ring_buffer.h"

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
        std::string_view clip;  // the clip's name (valid while the backend is); empty for Stop and SetListenerVolume
        float volume = 0.0f;  // the request's volume, or the listener's for SetListenerVolume
        // The listener volume in force when the call came.
        float listenerVolume = 1.0f;
    };

    void SetListenerVolume(float volume) override;
    void Play(const AudioRequest& request) override;
    void PlayOneShot(const AudioRequest& request) override;
    void Stop(ObjectId source) override;
    void Prepare(const AudioClip& clip) override;

    // Oldest first.
    const RingBuffer<Record>& Records() const noexcept { return records_; }
    float ListenerVolume() const noexcept { return listenerVolume_; }
    void Clear() { records_.clear(); }

private:
    void Keep(Record record);
    // The backend's own copy of `name`.
    std::string_view Intern(std::string_view name);
    std::string_view ClipName(const AudioRequest& request);

    RingBuffer<Record> records_{kMaxRecords};
    std::deque<std::string> names_;  // a deque keeps its strings in place as it grows
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
