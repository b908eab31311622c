#include "game/levels/player_data.h"

#include "engine/storage/stored_settings.h"

using engine::StoredSettings;

namespace {

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (std::string::size_type comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
        parts.push_back(text.substr(start, comma - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string JoinWithCommas(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += ',';
        text += parts[i];
    }
    return text;
}

}  // namespace

PlayerData& PlayerData::Instance() {
    static PlayerData instance;
    return instance;
}

int PlayerData::CurrentLevel() const {
    return StoredSettings::GetInt("Level", 1);
}

void PlayerData::SetCurrentLevel(int value) {
    StoredSettings::SetInt("Level", value);
}

int PlayerData::LevelCount() const {
    return StoredSettings::GetInt("LevelCount", 1);
}

void PlayerData::SetLevelCount(int value) {
    StoredSettings::SetInt("LevelCount", value);
}

bool PlayerData::IsSound() const {
    return StoredSettings::GetInt(IS_SOUND_KEY, 1) == 1;
}

void PlayerData::SetIsSound(bool value) {
    StoredSettings::SetInt(IS_SOUND_KEY, value ? 1 : 0);
}

int PlayerData::Coins() const {
    return StoredSettings::GetInt("Coins", 0);
}

void PlayerData::SetCoins(int value) {
    StoredSettings::SetInt("Coins", value);
}

int PlayerData::LoseStrick() const {
    return StoredSettings::GetInt("LoseStrick", 0);
}

void PlayerData::SetLoseStrick(int value) {
    StoredSettings::SetInt("LoseStrick", value);
}

std::string PlayerData::CurrentSkin() const {
    return StoredSettings::GetString("CurrentSkin", "");
}

void PlayerData::SetCurrentSkin(std::string_view value) {
    StoredSettings::SetString("CurrentSkin", value);
}

bool PlayerData::HaveSkin() const {
    return !CurrentSkin().empty();
}

std::vector<std::string> PlayerData::UnlockedSkins() const {
    return SplitAtCommas(StoredSettings::GetString(UNLOCKED_SKINS_KEY, ""));
}

void PlayerData::UnlockSkin(std::string_view skinName) {
    std::vector<std::string> skins = UnlockedSkins();
    skins.emplace_back(skinName);
    StoredSettings::SetString(UNLOCKED_SKINS_KEY, JoinWithCommas(skins));
}

bool PlayerData::IsHaptics() const {
    return StoredSettings::GetInt(IS_HAPTICS_KEY, 1) == 1;
}

void PlayerData::SetIsHaptics(bool value) {
    StoredSettings::SetInt(IS_HAPTICS_KEY, value ? 1 : 0);
}

bool PlayerData::HasSavedBoard() const {
    return StoredSettings::HasKey(SAVED_BOARD_KEY);
}

std::string PlayerData::SavedBoard() const {
    return StoredSettings::GetString(SAVED_BOARD_KEY, "");
}

void PlayerData::SetSavedBoard(std::string_view text) {
    StoredSettings::SetString(SAVED_BOARD_KEY, text);
}

void PlayerData::ClearSavedBoard() {
    StoredSettings::DeleteKey(SAVED_BOARD_KEY);
}
