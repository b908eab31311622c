#pragma once
// The board of one level as the model sees it: a grid of 5-unit cells seen
// from above (x to the right, z away from the player), the blocks standing on
// them, the snap points the player fills, the panel's blocks, the ball's start
// and the level's exit limit.
//
// Cell (x, z) is the cell whose centre stands at world (5x, 0, 5z).

#include <compare>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Puzzle {

// A heading on the board; North is +z, East is +x.
enum class Heading { North = 0, East = 1, South = 2, West = 3 };

const char* ToText(Heading heading);
Heading Opposite(Heading heading);
// `local` as seen from a block whose forward is `forward` (North keeps it).
Heading Rotate(Heading local, Heading forward);

struct Cell {
    int x = 0;
    int z = 0;
    friend auto operator<=>(const Cell&, const Cell&) = default;
};
Cell Step(Cell cell, Heading heading, int cells = 1);
// "(x, z)" in world units, as level authors see positions.
std::string ToText(Cell cell);

enum class BlockKind {
    Turn,           // carries the ball through its centre and sends it out along its forward
    Reflector,      // sends the ball straight back
    FlatReflector,  // a mirror across the cell: turns the ball by a quarter
    Hole,           // the ball falls in: lost
    Gates,          // the ball arrives: won (when under the exit limit)
    Tube,           // a curved tube: entered at its mouth, the ball leaves at its end
};
const char* ToText(BlockKind kind);

// The shape of a curved tube in its own frame (forward = North): it is entered
// at the south edge of its own cell heading North and left at the `exitSide`
// edge of cell `exitCell` (an offset from its own cell), heading `exitSide`.
struct TubeShape {
    Cell exitCell;
    Heading exitSide = Heading::North;
    friend bool operator==(const TubeShape&, const TubeShape&) = default;
};

struct Block {
    BlockKind kind = BlockKind::Turn;
    // The block's forward on the board (its rotation about y).
    Heading heading = Heading::North;
    // Curved tubes only.
    TubeShape tube;
    // The prefab and the scene object's name, for messages.
    std::string prefab;
    std::string name;

    // Flat reflectors: where a ball arriving along `in` leaves.
    Heading Mirror(Heading in) const;
    // The cells the block covers when it stands on `at` (a tube covers its exit cell too).
    std::vector<Cell> Covers(Cell at) const;
    // Same kind, shape and heading: two such blocks are interchangeable.
    bool SameAs(const Block& other) const;
};

struct Board {
    std::string name;        // the level's name in messages ("Level_7")
    std::string scenePath;   // the level scene's project path
    std::set<Cell> cells;    // every ground cell, reserve cells included
    // Blocks the player does not place, by the cell they stand on.
    std::map<Cell, Block> fixed;
    // The snap points in the game's order (the panel order of the blocks that made them).
    std::vector<Cell> snapPoints;
    // The panel's blocks in panel order, and the snap point each was taken
    // from (an index into snapPoints), or -1 for a block from the reserve.
    std::vector<Block> panel;
    std::vector<int> preferred;
    std::optional<Cell> ball;
    Heading ballHeading = Heading::North;
    int exitLimit = 0;

    // The level's own placement: panel entry per snap point.
    std::vector<int> DesignedAssignment() const;
};

}  // namespace Puzzle
