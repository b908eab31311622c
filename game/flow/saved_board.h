#pragma once
// SavedBoard: an unfinished board as the stored settings keep it, so that a
// game killed in mid-build opens the same board on its next start.
//
// Text form: "<level>;<fingerprint, 8 hex digits>;<snap>:<entry>,<snap>:<entry>"
// for example "4;0badf00d;0:1,2:0" (no placements: "4;0badf00d;"). The level
// is the stored level number the board was built on; the fingerprint is the
// BoardLayout's, so a level that changed since is recognised.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/board_layout.h"

struct SavedBoard {
    int level = 0;
    std::uint32_t fingerprint = 0;
    std::vector<Placement> placements;

    std::string ToText() const;
    // Empty for text that is not in the form above (any stray character, a
    // negative index, two placements on one snap point).
    static std::optional<SavedBoard> Parse(std::string_view text);
};
