#include "game/ui/sound_switcher.h"

#include "engine/audio/audio_listener.h"
#include "game/levels/player_data.h"

namespace {
float VolumeFor(bool isOn) { return isOn ? 1.0f : 0.0f; }
}  // namespace

bool SoundSwitcher::StoredChoice() const { return PlayerData::Instance().IsSound(); }

void SoundSwitcher::ApplyAtStart(bool isOn) { engine::AudioListener::SetVolume(VolumeFor(isOn)); }

void SoundSwitcher::OnToggleChanged(bool isOn) {
    PlayerData::Instance().SetIsSound(isOn);
    engine::AudioListener::SetVolume(VolumeFor(isOn));
}
