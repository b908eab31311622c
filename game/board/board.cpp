#include "game/board/board.h"

namespace Puzzle {

namespace {

constexpr int kCellsPerTurn = 4;

// The board offset of a block-local offset (local North = the block's forward).
Cell RotateOffset(Cell local, Heading forward) {
    switch (forward) {
        case Heading::North: return local;
        case Heading::East: return {local.z, -local.x};
        case Heading::South: return {-local.x, -local.z};
        case Heading::West: return {-local.z, local.x};
    }
    return local;
}

}  // namespace

const char* ToText(Heading heading) {
    switch (heading) {
        case Heading::North: return "North";
        case Heading::East: return "East";
        case Heading::South: return "South";
        case Heading::West: return "West";
    }
    return "?";
}

Heading Opposite(Heading heading) { return Rotate(Heading::South, heading); }

Heading Rotate(Heading local, Heading forward) {
    return static_cast<Heading>((static_cast<int>(local) + static_cast<int>(forward)) % kCellsPerTurn);
}

Cell Step(Cell cell, Heading heading, int cells) {
    switch (heading) {
        case Heading::North: return {cell.x, cell.z + cells};
        case Heading::East: return {cell.x + cells, cell.z};
        case Heading::South: return {cell.x, cell.z - cells};
        case Heading::West: return {cell.x - cells, cell.z};
    }
    return cell;
}

std::string ToText(Cell cell) { return "(" + std::to_string(cell.x * 5) + ", " + std::to_string(cell.z * 5) + ")"; }

const char* ToText(BlockKind kind) {
    switch (kind) {
        case BlockKind::Turn: return "turn";
        case BlockKind::Reflector: return "reflector";
        case BlockKind::FlatReflector: return "flat reflector";
        case BlockKind::Hole: return "hole";
        case BlockKind::Gates: return "gates";
        case BlockKind::Tube: return "tube";
    }
    return "?";
}

Heading Block::Mirror(Heading in) const {
    // Unturned, the mirror runs from the near right corner to the far left
    // one: North and West swap, so do East and South.
    const int local = (static_cast<int>(in) - static_cast<int>(heading) + kCellsPerTurn) % kCellsPerTurn;
    static constexpr Heading kLocal[] = {Heading::West, Heading::South, Heading::East, Heading::North};
    return Rotate(kLocal[local], heading);
}

std::vector<Cell> Block::Covers(Cell at) const {
    std::vector<Cell> cells{at};
    if (kind == BlockKind::Tube && tube.exitCell != Cell{}) {
        const Cell offset = RotateOffset(tube.exitCell, heading);
        cells.push_back({at.x + offset.x, at.z + offset.z});
    }
    return cells;
}

bool Block::SameAs(const Block& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case BlockKind::Turn: return heading == other.heading;
        case BlockKind::Tube: return heading == other.heading && tube == other.tube;
        // A mirror turned half round lies along the same diagonal.
        case BlockKind::FlatReflector: return static_cast<int>(heading) % 2 == static_cast<int>(other.heading) % 2;
        default: return true;
    }
}

std::vector<int> Board::DesignedAssignment() const {
    std::vector<int> assignment(snapPoints.size(), -1);
    for (std::size_t entry = 0; entry < preferred.size(); ++entry)
        if (preferred[entry] >= 0) assignment[static_cast<std::size_t>(preferred[entry])] = static_cast<int>(entry);
    return assignment;
}

}  // namespace Puzzle
