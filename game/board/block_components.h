#pragma once
// The block components the board model knows, each with its kind, in the
// order a block is tested against them (FlatReflector before Reflector, its
// base). The board reader matches a prefab's component types against it and
// the game's loaded level a block component's type name, so both read a
// block the same way. A new block kind needs its row here.

#include <string_view>

#include "game/board/board.h"

namespace Puzzle {

struct BlockComponent {
    const char* type;  // the component's type name, as scene files and the engine name it
    BlockKind kind;
};

inline constexpr BlockComponent kBlockComponents[] = {
    {"Turn", BlockKind::Turn},     {"FlatReflector", BlockKind::FlatReflector}, {"Reflector", BlockKind::Reflector},
    {"Hole", BlockKind::Hole},     {"Gates", BlockKind::Gates},                 {"CurvedBaseBlock", BlockKind::Tube},
};

}  // namespace Puzzle
