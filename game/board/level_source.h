#pragma once
// Level sources: the compact, reviewable text a level is written in, and the
// level scene and catalogue entry made from it. The game plays the scenes;
// the sources are what people edit (assets/levels/src, one file per level,
// see the README's "Adding a level").
//
// A source:
//   # comments and blank lines are ignored
//   location Meadow          the location scene (assets/locations/<name>.scene)
//   limit 6                  the exit limit (the catalogue entry's Height)
//   camera 30                optional: the camera height for this level
//   board                    the rows follow, the far row first; the near row is z = 0
//     g  .  h
//     T> .  .
//     o^ .  .
//   reserve R M/             optional: blocks offered from the reserve area
//   ways several             optional: the solver allows more than one essential solution
//
// A cell is one token: "." an empty cell, "_" no cell, or a block: a letter
// for the kind, upper case when the player places it, lower case when it is
// fixed, then its heading where it has one ("^" far, ">" right, "v" near,
// "<" left; a mirror is "/" or "\"):
//   o ball   t turn   r reflector   m mirror (flat reflector)   h hole
//   g gates  q quarter tube (enters along its heading, leaves to its right)
//   s S tube (enters along its heading, leaves one cell to its right)
// Every block stands on a cell. Each row and column gets a hole just off the
// board, so a ball sent off it always ends its play.

#include <string>
#include <vector>

namespace Puzzle {

struct LevelSource {
    std::string name;       // "Level_7"
    std::string location;   // "Meadow"
    int limit = 0;
    bool hasCamera = false;
    float cameraY = 0;
    std::vector<std::vector<std::string>> rows;  // far row first
    std::vector<std::string> reserve;
    bool severalWays = false;  // "ways several": the level may be won in more than one essential way
};

// Throws std::runtime_error "<name>:<line>: <problem>" for a bad source.
LevelSource ParseLevelSource(const std::string& name, const std::string& text);

// The level scene as the game loads it (JSON text).
std::string WriteLevelScene(const LevelSource& source);

// The project paths of a source's scene and location scene.
std::string ScenePath(const LevelSource& source);
std::string LocationPath(const LevelSource& source);

// The levels settings asset listing `sources` in order (JSON text).
std::string WriteCatalogue(const std::vector<LevelSource>& sources);

}  // namespace Puzzle
