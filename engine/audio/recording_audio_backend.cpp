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
    records_.push_back(record);
}

std::string_view RecordingAudioBackend::Intern(std::string_view name) {
    if (name.empty()) return {};
    for (const std::string& kept : names_)
        if (kept == name) return kept;
    return names_.emplace_back(name);
}

std::string_view RecordingAudioBackend::ClipName(const AudioRequest& request) {
    return request.clip ? Intern(request.clip->Name()) : std::string_view();
}

void RecordingAudioBackend::Prepare(const AudioClip& clip) { Intern(clip.Name()); }

void RecordingAudioBackend::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    Keep(Record{AudioCall::SetListenerVolume, 0, {}, volume});
}

void RecordingAudioBackend::Play(const AudioRequest& r) {
    Keep(Record{AudioCall::Play, r.source, ClipName(r), r.volume});
}

void RecordingAudioBackend::PlayOneShot(const AudioRequest& r) {
    Keep(Record{AudioCall::PlayOneShot, r.source, ClipName(r), r.volume});
}

void RecordingAudioBackend::Stop(ObjectId source) { Keep(Record{AudioCall::Stop, source, {}, 0.0f}); }

}  // namespace engine
