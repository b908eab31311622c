#pragma once
// MusicPlayer: the location's music, looping under the effects. In the main
// scene; before its first frame it picks the track of the level's location
// (LevelBuilder::CurrentLevelData()->Location, matched by the scene file's
// name) and plays it on `source`, looped, at `volume` (the effects play at
// 0.8 to 1, so the music sits about 10 LU under them).
//
// The music goes on across levels: the first player moves its object to the
// scene that never unloads and keeps playing; a later main scene's player
// hands its choice of track to it (the same track plays on without a break, a
// new location switches) and removes itself. The music switch
// (PlayerData::IsMusic, MusicSwitcher) starts and stops it; the sound switch
// silences it with everything else (the listener's volume). While the game is
// paused the audio device is paused (GameApp), the music with it.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

struct MusicTrack {
    std::string location;  // the location scene's file name without extension ("Meadow")
    engine::Ref<engine::AudioClip> clip;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("location", location);
        v.Field("clip", clip);
    }
};

class MusicPlayer : public engine::Component {
    DEFLECT_COMPONENT(MusicPlayer)
public:
    // The player that plays now, or nullptr.
    static MusicPlayer* Current() noexcept { return current_.Get(); }
    // Follows the stored music switch: plays when on, stops when off.
    void Apply();
    // The track playing (empty when none).
    engine::Ref<engine::AudioClip> Playing() const;

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Choose(const engine::Ref<engine::AudioClip>& clip);
    engine::Ref<engine::AudioClip> TrackOfLevel() const;

    std::vector<MusicTrack> tracks;
    engine::Ref<engine::AudioSource> source;
    float volume = 0.3f;

    static inline engine::Ref<MusicPlayer> current_;
};
