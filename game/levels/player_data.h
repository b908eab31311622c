#pragma once
// What the player keeps between runs: the level reached, the number of level
// starts, the sound switch, coins, the losing streak and skins.
//
// PlayerData holds no copy of its own: every property reads or writes the
// engine's stored settings at the moment it is used, so a value written
// anywhere (through this class or straight into the store) is what the next
// read sees. Main thread only.
//
// Stored values are checked on reading, since a store can be damaged or
// edited: "Level" and "LevelCount" are kept within 1 and their maximum,
// "Coins" within 0 and its maximum, and a
// key that holds the wrong type reads as its default. A bad value logs one
// warning and is replaced in the store by the value it reads as. Writes of
// Level and LevelCount saturate at the same bounds, so "+ 1" never overflows.

#include <string>
#include <string_view>
#include <vector>

class PlayerData {
public:
    static constexpr const char* UNLOCKED_SKINS_KEY = "UnlockedSkins";
    static constexpr const char* IS_SOUND_KEY = "IsSound";
    static constexpr const char* IS_HAPTICS_KEY = "IsHaptics";
    static constexpr const char* IS_MUSIC_KEY = "IsMusic";
    static constexpr const char* SAVED_BOARD_KEY = "SavedBoard";
    static constexpr const char* CURRENT_TRAIL_KEY = "CurrentTrail";
    static constexpr const char* IS_HOLD_SHOWN_KEY = "IsHoldShown";
    // Far beyond any play, far below the int range.
    static constexpr int MAX_LEVEL = 1000000;
    static constexpr int MAX_LEVEL_COUNT = 1000000000;
    static constexpr int MAX_COINS = 1000000000;

    // The single instance, made on first use and kept for the rest of the run.
    static PlayerData& Instance();

    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // The 1-based level to play next ("Level"; 1 when absent; 1 to MAX_LEVEL).
    int CurrentLevel() const;
    void SetCurrentLevel(int value);

    // The number of level starts so far plus one ("LevelCount"; 1 when absent;
    // 1 to MAX_LEVEL_COUNT).
    int LevelCount() const;
    void SetLevelCount(int value);

    // The sound switch ("IsSound", stored as 1 for on and 0 for off; absent
    // reads on). Only a stored 1 reads as on.
    bool IsSound() const;
    void SetIsSound(bool value);

    // A coin balance ("Coins"; 0 when absent; 0 to MAX_COINS: a value outside
    // is mended like Level's, and writes saturate at the same bounds).
    int Coins() const;
    void SetCoins(int value);
    // Adds `amount` (negative to spend) with saturation; returns the new balance.
    int AddCoins(int amount);

    // Losses in a row ("LoseStrick"; 0 when absent).
    int LoseStrick() const;
    void SetLoseStrick(int value);

    // The skin in use ("CurrentSkin"; empty for none).
    std::string CurrentSkin() const;
    void SetCurrentSkin(std::string_view value);
    // True when CurrentSkin is not empty.
    bool HaveSkin() const;

    // The trail style in use ("CurrentTrail", text; empty for the default one).
    std::string CurrentTrail() const;
    void SetCurrentTrail(std::string_view value);

    // The unlocked skins: the text under "UnlockedSkins" split at every ",",
    // empty parts kept, so an absent key reads as one empty name. Names are
    // stored verbatim: a name holding "," reads back as several names.
    std::vector<std::string> UnlockedSkins() const;
    // Appends `skinName` to the list (even when it is already there) and
    // stores the list joined by ",".
    void UnlockSkin(std::string_view skinName);

    // The haptics switch ("IsHaptics", stored like IsSound; absent reads on).
    bool IsHaptics() const;
    void SetIsHaptics(bool value);

    // The music switch ("IsMusic", stored like IsSound; absent reads on).
    // The sound switch silences the music too; this one only the music.
    bool IsMusic() const;
    void SetIsMusic(bool value);

    // Whether the hand has shown the long press once ("IsHoldShown", stored
    // like IsSound; absent reads not yet).
    bool IsHoldShown() const;
    void SetIsHoldShown(bool value);

    // The unfinished board of the level being played ("SavedBoard", text in
    // SavedBoard's form; absent when no level is half built). Written
    // Unsynced: a power cut may cost the board, never the progress.
    bool HasSavedBoard() const;
    std::string SavedBoard() const;
    void SetSavedBoard(std::string_view text);
    void ClearSavedBoard();

    // Keeps the store's last good copy (the game calls it after each finished
    // level). A copy with less progress ("Level" or "LevelCount") than the
    // last one is never taken, unless the player reset the progress on
    // purpose (`progressResetOnPurpose`). Returns true when a copy was kept.
    bool KeepLastGood(bool progressResetOnPurpose = false);

private:
    PlayerData() = default;
};
