#pragma once
// AudioSource: a component that plays sounds at its object's position.
//
// Play() plays the source's own clip (one at a time: a new Play restarts it);
// PlayOneShot(clip) starts a sound that overlaps everything else and runs to
// its end. A source that is not enabled on an active object plays nothing,
// and a missing clip plays nothing; both write a warning and never throw, so
// a caller's next steps (a haptic pulse after a sound) still run.
// Disabling the source stops its own sound.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/audio/audio_clip.h"

namespace engine {

class AudioSource : public Component {
    DEFLECT_COMPONENT(AudioSource)
public:
    AudioSource() = default;

    Ref<AudioClip> Clip() const { return clip_; }
    void SetClip(AudioClip* clip) { clip_ = clip; }
    // 0..1 (clamped).
    float Volume() const noexcept { return volume_; }
    void SetVolume(float volume) noexcept;
    // Playback speed; not below 0.01.
    float Pitch() const noexcept { return pitch_; }
    void SetPitch(float pitch) noexcept;
    bool Loop() const noexcept { return loop_; }
    void SetLoop(bool loop) noexcept { loop_ = loop; }
    // A muted source plays at volume 0.
    bool Mute() const noexcept { return mute_; }
    void SetMute(bool mute) noexcept { mute_ = mute; }
    // Play the clip when the source becomes enabled on an active object. Off by default.
    bool PlayOnEnable() const noexcept { return playOnEnable_; }
    void SetPlayOnEnable(bool play) noexcept { playOnEnable_ = play; }

    void Play();
    void Stop();
    // Plays `clip` once at Volume() × volumeScale, over whatever plays.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f) { PlayOneShot(clip.Get(), volumeScale); }

    // True while the own clip plays: until its length (÷ pitch) of real time
    // has passed, for ever when looping, or until Stop. One-shots do not count.
    bool IsPlaying() const;

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // False (after a warning) when this source may not play `clip` now.
    bool CanPlay(const AudioClip* clip, const char* what) const;

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnEnable_ = false;
    bool playing_ = false;
    double startedAt_ = 0.0;
    float playingLength_ = 0.0f;
};

}  // namespace engine
