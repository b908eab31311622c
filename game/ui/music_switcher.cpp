#include "game/ui/music_switcher.h"

#include "game/levels/player_data.h"
#include "game/ui/music_player.h"

bool MusicSwitcher::StoredChoice() const { return PlayerData::Instance().IsMusic(); }

void MusicSwitcher::OnToggleChanged(bool isOn) {
    PlayerData::Instance().SetIsMusic(isOn);
    if (MusicPlayer* player = MusicPlayer::Current()) player->Apply();
}
