#include "game/ui/music_switcher.h"

#include "engine/ui/toggle.h"
#include "game/levels/player_data.h"
#include "game/ui/music_player.h"

void MusicSwitcher::Start() {
    toggle->SetIsOn(PlayerData::Instance().IsMusic());
    toggleChanged_ = toggle->OnValueChanged().Subscribe(engine::ActionOf<bool>::Method<&MusicSwitcher::OnToggleChanged>(this));
}

void MusicSwitcher::OnToggleChanged(bool isOn) {
    PlayerData::Instance().SetIsMusic(isOn);
    if (MusicPlayer* player = MusicPlayer::Current()) player->Apply();
}

void MusicSwitcher::Reflect(engine::FieldVisitor& v) { v.Field("toggle", toggle); }
