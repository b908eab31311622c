#include "game/ui/sound_switcher.h"

#include "engine/audio/audio_listener.h"
#include "engine/ui/toggle.h"
#include "game/levels/player_data.h"

namespace {
float VolumeFor(bool isOn) { return isOn ? 1.0f : 0.0f; }
}  // namespace

void SoundSwitcher::Start() {
    toggle->SetIsOn(PlayerData::Instance().IsSound());
    engine::AudioListener::SetVolume(VolumeFor(toggle->IsOn()));
    toggleChanged_ = toggle->OnValueChanged().Subscribe(engine::ActionOf<bool>::Method<&SoundSwitcher::OnToggleChanged>(this));
}

void SoundSwitcher::OnToggleChanged(bool isOn) {
    PlayerData::Instance().SetIsSound(isOn);
    engine::AudioListener::SetVolume(VolumeFor(isOn));
}

void SoundSwitcher::Reflect(engine::FieldVisitor& v) { v.Field("toggle", toggle); }
