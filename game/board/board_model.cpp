#include "game/board/board_model.h"

#include <algorithm>
#include <climits>
#include <map>

namespace Puzzle {

const char* ToText(End end) {
    switch (end) {
        case End::Won: return "won";
        case End::LostInHole: return "lost in a hole";
        case End::LostAtLimit: return "lost at the exit limit";
        case End::RollsAway: return "rolls away";
        case End::Unknown: return "unknown";
    }
    return "?";
}

namespace {

struct Standing {
    const Block* block = nullptr;
    Cell origin;  // the cell the block stands on
};

struct Layout {
    std::map<Cell, Standing> blocks;
    std::map<Cell, int> pending;  // cell -> undecided snap point whose block may reach it
    int minX = INT_MAX, maxX = INT_MIN, minZ = INT_MAX, maxZ = INT_MIN;
    std::string overlap;

    void Grow(Cell c) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
    }
    bool Inside(Cell c) const { return c.x >= minX && c.x <= maxX && c.z >= minZ && c.z <= maxZ; }

    void Put(const Block& block, Cell at) {
        for (Cell c : block.Covers(at)) {
            Grow(c);
            auto [it, added] = blocks.emplace(c, Standing{&block, at});
            if (!added && overlap.empty())
                overlap = block.name + " on " + ToText(at) + " overlaps " + it->second.block->name + " at " + ToText(c);
        }
    }
    void Pend(int snap, Cell c) {
        Grow(c);
        pending.emplace(c, snap);  // the first snap point to claim a cell is asked first
    }
};

Layout Lay(const Board& board, const std::vector<int>& assignment) {
    Layout layout;
    for (const auto& [cell, block] : board.fixed) layout.Put(block, cell);
    for (std::size_t s = 0; s < board.snapPoints.size(); ++s) {
        const Cell at = board.snapPoints[s];
        const int entry = assignment[s];
        if (entry >= 0) {
            layout.Put(board.panel[static_cast<std::size_t>(entry)], at);
            continue;
        }
        layout.Pend(static_cast<int>(s), at);
        for (const Block& entry : board.panel)
            for (Cell c : entry.Covers(at)) layout.Pend(static_cast<int>(s), c);
    }
    for (std::size_t s = 0; s < board.snapPoints.size(); ++s)
        if (assignment[s] < 0 && layout.overlap.empty())
            if (auto b = layout.blocks.find(board.snapPoints[s]); b != layout.blocks.end())
                layout.overlap = b->second.block->name + " covers the snap point on " + ToText(board.snapPoints[s]);
    if (board.ball) {
        layout.Grow(*board.ball);
        if (layout.overlap.empty() && layout.blocks.count(*board.ball))
            layout.overlap = layout.blocks.at(*board.ball).block->name + " stands on the ball's cell";
    }
    return layout;
}

Cell TubeEnd(const Block& tube, Cell origin) { return tube.Covers(origin).back(); }

}  // namespace

Outcome Follow(const Board& board, const std::vector<int>& assignment) {
    Outcome out;
    if (!board.ball) {
        out.why = "the level has no ball";
        return out;
    }
    const Layout layout = Lay(board, assignment);
    if (!layout.overlap.empty()) {
        out.why = layout.overlap;
        return out;
    }
    Cell at = *board.ball;
    Heading heading = board.ballHeading;
    // A flat reflector turns the ball where the ball touches its face, about a
    // fifth of a cell short of the centre, so the ball leaves it off the centre
    // line. Turns, holes and gates still take such a ball the same way; for a
    // reflector, another mirror or a tube the model cannot tell.
    bool offCentre = false;
    while (true) {
        // The nearest block ahead, or a snap point whose block decides the way.
        const Standing* hit = nullptr;
        Cell arrival{};
        for (Cell c = Step(at, heading); layout.Inside(c); c = Step(c, heading)) {
            if (auto p = layout.pending.find(c); p != layout.pending.end()) {
                out.needsSnapPoint = p->second;
                return out;
            }
            if (auto b = layout.blocks.find(c); b != layout.blocks.end()) {
                hit = &b->second;
                arrival = c;
                break;
            }
        }
        if (!hit) {
            out.end = End::RollsAway;
            return out;
        }
        const Block& block = *hit->block;
        out.met.push_back(hit->origin);
        if (offCentre && (block.kind == BlockKind::Reflector || block.kind == BlockKind::FlatReflector ||
                          block.kind == BlockKind::Tube)) {
            out.why = "the ball reaches " + block.name + " on " + ToText(hit->origin) +
                      " off the centre line, as a flat reflector left it";
            return out;
        }
        offCentre = block.kind == BlockKind::FlatReflector;
        switch (block.kind) {
            case BlockKind::Hole:
                out.end = End::LostInHole;
                out.endCell = hit->origin;
                return out;
            case BlockKind::Gates:
                out.end = End::Won;
                out.endCell = hit->origin;
                return out;
            case BlockKind::Turn:
                at = hit->origin;
                heading = block.heading;
                break;
            case BlockKind::Reflector:
                at = hit->origin;
                heading = Opposite(heading);
                break;
            case BlockKind::FlatReflector:
                at = hit->origin;
                heading = block.Mirror(heading);
                break;
            case BlockKind::Tube: {
                const Cell end = TubeEnd(block, hit->origin);
                const Heading out_side = Rotate(block.tube.exitSide, block.heading);
                if (arrival == hit->origin && heading == block.heading) {
                    at = end;
                    heading = out_side;
                } else if (arrival == end && heading == Opposite(out_side)) {
                    at = end;
                    heading = out_side;
                } else {
                    out.why = "the ball enters " + block.name + " on " + ToText(hit->origin) + " from its side";
                    return out;
                }
                break;
            }
        }
        ++out.exits;
        if (out.exits >= board.exitLimit) {
            out.end = End::LostAtLimit;
            return out;
        }
    }
}

}  // namespace Puzzle
