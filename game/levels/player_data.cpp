#include "game/levels/player_data.h"

#include <limits>
#include <optional>

#include "engine/base/log.h"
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

// The integer under `key`, `fallback` when absent. A text value, or a number
// outside [min, max], is logged once and replaced in the store by what it reads as.
int CheckedInt(const char* key, int fallback, int min, int max) {
    std::optional<engine::SettingValue> stored = StoredSettings::Backend().Find(key);
    if (!stored) return fallback;
    if (const int* number = std::get_if<int>(&*stored)) {
        if (*number >= min && *number <= max) return *number;
        int safe = *number < min ? min : max;
        engine::Log::Warning("The stored value of '" + std::string(key) + "' is " + std::to_string(*number) +
                             ", outside " + std::to_string(min) + " to " + std::to_string(max) + "; it is now " +
                             std::to_string(safe) + ".");
        StoredSettings::SetInt(key, safe);
        return safe;
    }
    engine::Log::Warning("The stored value of '" + std::string(key) + "' is text, not a number; it is now " +
                         std::to_string(fallback) + ".");
    StoredSettings::SetInt(key, fallback);
    return fallback;
}

int AnyInt(const char* key, int fallback) {
    return CheckedInt(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// The text under `key`, `fallback` when absent; a number there is logged and replaced.
std::string CheckedText(const char* key, const char* fallback) {
    std::optional<engine::SettingValue> stored = StoredSettings::Backend().Find(key);
    if (!stored) return fallback;
    if (const std::string* text = std::get_if<std::string>(&*stored)) return *text;
    engine::Log::Warning("The stored value of '" + std::string(key) + "' is a number, not text; it is now '" +
                         fallback + "'.");
    StoredSettings::SetString(key, fallback);
    return fallback;
}

int Clamp(int value, int min, int max) { return value < min ? min : value > max ? max : value; }

}  // namespace

PlayerData& PlayerData::Instance() {
    static PlayerData instance;
    return instance;
}

int PlayerData::CurrentLevel() const {
    return CheckedInt("Level", 1, 1, MAX_LEVEL);
}

void PlayerData::SetCurrentLevel(int value) {
    StoredSettings::SetInt("Level", Clamp(value, 1, MAX_LEVEL));
}

bool PlayerData::KeepLastGood(bool progressResetOnPurpose) {
    return StoredSettings::KeepLastGood(engine::LastGoodRule{{"Level", "LevelCount"}, progressResetOnPurpose});
}

int PlayerData::LevelCount() const {
    return CheckedInt("LevelCount", 1, 1, MAX_LEVEL_COUNT);
}

void PlayerData::SetLevelCount(int value) {
    StoredSettings::SetInt("LevelCount", Clamp(value, 1, MAX_LEVEL_COUNT));
}

bool PlayerData::IsSound() const {
    return AnyInt(IS_SOUND_KEY, 1) == 1;
}

void PlayerData::SetIsSound(bool value) {
    StoredSettings::SetInt(IS_SOUND_KEY, value ? 1 : 0);
}

int PlayerData::Coins() const {
    return CheckedInt("Coins", 0, 0, MAX_COINS);
}

void PlayerData::SetCoins(int value) {
    StoredSettings::SetInt("Coins", Clamp(value, 0, MAX_COINS));
}

int PlayerData::AddCoins(int amount) {
    const long long sum = static_cast<long long>(Coins()) + amount;
    const int balance = static_cast<int>(sum < 0 ? 0 : sum > MAX_COINS ? MAX_COINS : sum);
    SetCoins(balance);
    return balance;
}

int PlayerData::LoseStrick() const {
    return AnyInt("LoseStrick", 0);
}

void PlayerData::SetLoseStrick(int value) {
    StoredSettings::SetInt("LoseStrick", value);
}

std::string PlayerData::CurrentSkin() const {
    return CheckedText("CurrentSkin", "");
}

void PlayerData::SetCurrentSkin(std::string_view value) {
    StoredSettings::SetString("CurrentSkin", value);
}

bool PlayerData::HaveSkin() const {
    return !CurrentSkin().empty();
}

std::string PlayerData::CurrentTrail() const {
    return CheckedText(CURRENT_TRAIL_KEY, "");
}

void PlayerData::SetCurrentTrail(std::string_view value) {
    StoredSettings::SetString(CURRENT_TRAIL_KEY, value);
}

std::vector<std::string> PlayerData::UnlockedSkins() const {
    return SplitAtCommas(CheckedText(UNLOCKED_SKINS_KEY, ""));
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

bool PlayerData::IsMusic() const {
    return StoredSettings::GetInt(IS_MUSIC_KEY, 1) == 1;
}

void PlayerData::SetIsMusic(bool value) {
    StoredSettings::SetInt(IS_MUSIC_KEY, value ? 1 : 0);
}

bool PlayerData::IsHoldShown() const {
    return StoredSettings::GetInt(IS_HOLD_SHOWN_KEY, 0) == 1;
}

void PlayerData::SetIsHoldShown(bool value) {
    StoredSettings::SetInt(IS_HOLD_SHOWN_KEY, value ? 1 : 0);
}

bool PlayerData::HasSavedBoard() const {
    return StoredSettings::HasKey(SAVED_BOARD_KEY);
}

std::string PlayerData::SavedBoard() const {
    return StoredSettings::GetString(SAVED_BOARD_KEY, "");
}

void PlayerData::SetSavedBoard(std::string_view text) {
    // Written at every drop: it survives the game being killed without waiting for the disk each time.
    StoredSettings::SetString(SAVED_BOARD_KEY, text, engine::WriteDurability::Unsynced);
}

void PlayerData::ClearSavedBoard() {
    StoredSettings::DeleteKey(SAVED_BOARD_KEY);
}
