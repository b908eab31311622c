#pragma once
// ReplayCode: a won play written as a short code a player can share — the
// level, the panel entry on each snap point and the launch power — that
// plays back to the same result.
//
// A code is letters and digits from an alphabet without the easily confused
// 0, 1, I and O, grouped in fours with "-" for reading aloud; reading
// ignores case, "-" and spaces. Every code carries a check over the rest, so
// a mistyped or cut-off code is refused rather than played as something
// else, and the level's fingerprint (BoardLayout), so a code made on a level
// that has since changed is refused too.
//
// Layout, most significant bit first: version (2 bits, 1), catalogue index
// (10), level fingerprint (low 16 bits), snap point count (5), one panel
// entry per snap point (5 bits each), power (the 32 bits of the float, so it
// plays back exactly), check (20 bits).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReplayCode {
    static constexpr const char* kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr int kMaxLevels = 1024;
    static constexpr int kMaxSnapPoints = 31;
    static constexpr int kMaxEntries = 32;

    // The 0-based catalogue index of the level.
    int levelIndex = 0;
    // The level's fingerprint; only its low 16 bits are kept in a code.
    std::uint32_t fingerprint = 0;
    // entries[i]: the panel entry built on snap point i.
    std::vector<int> entries;
    // The launch power (the power slider's value).
    float power = 0.0f;

    // The code's text. Raises engine::Error when a value does not fit the layout.
    std::string ToText() const;
    // Reads a code. Raises engine::Error "The replay code '<code>' is damaged
    // (<why>); check it and try again." for anything but a whole, intact code.
    static ReplayCode Parse(std::string_view text);

    // True when `fingerprint` is the one this code was made on (low 16 bits).
    bool IsFor(std::uint32_t levelFingerprint) const noexcept {
        return (levelFingerprint & 0xFFFFu) == (fingerprint & 0xFFFFu);
    }
};
