#include "game/ui/music_player.h"

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"

namespace {

// "assets/locations/Meadow.scene" -> "Meadow".
std::string SceneName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

engine::Ref<engine::AudioClip> MusicPlayer::TrackOfLevel() const {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    const std::string location = level ? SceneName(level->Location.ScenePath()) : std::string();
    for (const MusicTrack& track : tracks)
        if (track.location == location) return track.clip;
    return tracks.empty() ? engine::Ref<engine::AudioClip>() : tracks.front().clip;
}

void MusicPlayer::Start() {
    const engine::Ref<engine::AudioClip> clip = TrackOfLevel();
    MusicPlayer* playing = current_.Get();
    if (playing && playing != this) {
        playing->Choose(clip);
        engine::Destroy(&GetGameObject());
        return;
    }
    current_ = this;
    if (!GetTransform().Parent()) engine::SceneManager::DontDestroyOnLoad(GetGameObject());
    Choose(clip);
}

void MusicPlayer::OnDestroy() {
    if (current_.Get() == this) current_.Reset();
}

void MusicPlayer::Choose(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    if (s->Clip() == clip && (s->IsPlaying() || !PlayerData::Instance().IsMusic())) return;
    s->Stop();
    s->SetClip(clip.Get());
    s->SetLoop(true);
    s->SetVolume(volume);
    Apply();
}

void MusicPlayer::Apply() {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    if (!PlayerData::Instance().IsMusic()) {
        s->Stop();
    } else if (!s->IsPlaying() && s->Clip()) {
        s->Play();
    }
}

engine::Ref<engine::AudioClip> MusicPlayer::Playing() const {
    const engine::AudioSource* s = source.Get();
    return s && s->IsPlaying() ? s->Clip() : engine::Ref<engine::AudioClip>();
}

void MusicPlayer::Reflect(engine::FieldVisitor& v) {
    v.Field("tracks", tracks);
    v.Field("source", source);
    v.Field("volume", volume);
}
