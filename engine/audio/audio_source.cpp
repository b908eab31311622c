#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

void AudioSource::SetVolume(float volume) noexcept {
    if (!std::isnan(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) noexcept {
    if (!std::isnan(pitch)) pitch_ = std::max(pitch, 0.01f);
}

bool AudioSource::CanPlay(const AudioClip* clip, const char* what) const {
    if (!clip) {
        Log::Warning("AudioSource on '" + ObjectName() + "': " + what + " has no clip to play; nothing is played.");
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + ObjectName() + "' is disabled or on an inactive object; " + what +
                     " of '" + clip->Name() + "' is not played.");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    AudioClip* clip = clip_.Get();
    if (!CanPlay(clip, "Play")) return;
    playing_ = true;
    startedAt_ = Time::RealtimeSinceStartup();
    playingLength_ = clip->Length() / pitch_;
    AudioSystem::Current().Backend().Play(
        AudioRequest{Id(), clip, mute_ ? 0.0f : volume_, pitch_, loop_, GetTransform().Position()});
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (AudioSystem* system = AudioSystem::CurrentOrNull()) system->Backend().Stop(Id());
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!CanPlay(clip, "PlayOneShot")) return;
    float volume = mute_ ? 0.0f : volume_ * std::max(volumeScale, 0.0f);
    AudioSystem::Current().Backend().PlayOneShot(
        AudioRequest{Id(), clip, volume, pitch_, false, GetTransform().Position()});
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    if (loop_) return true;
    return Time::RealtimeSinceStartup() - startedAt_ < static_cast<double>(playingLength_);
}

void AudioSource::Reflect(FieldVisitor& v) {
    v.Field("clip", clip_);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("loop", loop_);
    v.Field("mute", mute_);
    v.Field("playOnEnable", playOnEnable_);
    SetVolume(volume_);
    SetPitch(pitch_);
}

void AudioSource::OnEnable() {
    if (AudioClip* clip = clip_.Get()) AudioSystem::Current().Backend().Prepare(*clip);
    if (playOnEnable_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
