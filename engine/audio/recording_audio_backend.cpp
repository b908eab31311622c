#include "engine/audio/recording_audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

const char* ToString(AudioCall call) {
    switch (call) {
        case AudioCall::Play: return "Play";
        case AudioCall::PlayOneShot: return "PlayOneShot";
        case AudioCall::Stop: return "Stop";
        case AudioCall::SetListenerVolume: return "SetListenerVolume";
    }
    return "?";
}

void RecordingAudioBackend::Keep(Record record) {
    record.listenerVolume = listenerVolume_;
    records_.push_back(std::move(record));
    if (records_.size() > kMaxRecords) records_.pop_front();
}

void RecordingAudioBackend::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    Keep(Record{AudioCall::SetListenerVolume, 0, {}, volume});
}

void RecordingAudioBackend::Play(const AudioRequest& r) {
    Keep(Record{AudioCall::Play, r.source, r.clip ? r.clip->Name() : std::string(), r.volume});
}

void RecordingAudioBackend::PlayOneShot(const AudioRequest& r) {
    Keep(Record{AudioCall::PlayOneShot, r.source, r.clip ? r.clip->Name() : std::string(), r.volume});
}

void RecordingAudioBackend::Stop(ObjectId source) { Keep(Record{AudioCall::Stop, source, {}, 0.0f}); }

}  // namespace engine
