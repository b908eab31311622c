#pragma once
// The board model of the level as the game has loaded it: read from the
// scene objects themselves (the ground cells, the blocks, the ball) while the
// level preparation holds them, with the cell under every buildable block as
// the preparation found it. The hints search this board, so they reason
// about exactly the level the player sees; the level files are not read again.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/board/level_reader.h"

namespace engine {
class GameObject;
}
namespace Core {
class BuildableItem;
}

// `items` are the level's buildable blocks (in the order the preparation
// found them) and `cells` the ground cell found under each (empty for none).
// Reads the loaded scenes' active ground cells and blocks and the game root's
// ball; `exitLimit` and `name` as in ReadLevel. What the model cannot
// represent (a block off the grid or not turned by quarter turns, a tube of a
// shape it does not know) goes to `unreadable`; there are no file faults.
Puzzle::LevelReading ReadLoadedLevel(const std::vector<Core::BuildableItem*>& items,
                                     const std::vector<engine::Ref<engine::GameObject>>& cells, int exitLimit,
                                     const std::string& name);
