/*
 * Splits a level's blocks into fixed and buildable ones, has PairBlocksWithCells order the
 * buildable ones, and fills the board's panel, preferred and snap point lists from the result. A
 * last pass tries each panel entry on each snap point and reports bodies that would not fit.
 * Faults are only appended as text and assembly goes on, so one run can report several. The
 * board's cells and ball must be set beforehand, because the last pass reads both.
 */
#include "game/board/board_assembly.h"

#include <map>
#include <set>

#include "game/board/block_pairing.h"
#include "game/board/board_grid.h"

namespace Puzzle {

namespace {

// Any panel entry may be built on any snap point: each must fit there
// whole, on ground cells that hold nothing else.
void CheckSnapPoints(const Board& board, std::vector<std::string>& faults) {
    // The first claim on a cell stays, and the ball is entered last, so a fixed block on the
    // ball's cell is the one named.
    std::map<Cell, std::string> held;  // cell -> what stands on it
    for (const auto& [cell, block] : board.fixed)
        for (Cell c : block.Covers(cell))
            held.emplace(c, c == cell ? block.name : "the body of " + block.name + " on " + ToText(cell));
    if (board.ball) held.emplace(*board.ball, "the ball");
    for (std::size_t s = 0; s < board.snapPoints.size(); ++s) {
        const Cell at = board.snapPoints[s];
        // The prefix written into `held` above marks a covered cell, so both strings must change
        // together. A fixed block's own cell is passed over below, since `take` has already
        // reported it.
        if (auto h = held.find(at); h != held.end() && h->second.rfind("the body of ", 0) == 0)
            faults.push_back("the snap point on " + ToText(at) + " lies under " + h->second);
        else if (h != held.end() && board.fixed.count(at) == 0)
            faults.push_back("the snap point on " + ToText(at) + " is the cell of " + h->second);
        std::set<std::string> told;
        for (const Block& entry : board.panel) {
            for (Cell c : entry.Covers(at)) {
                if (c == at) continue;
                std::string what;
                if (!board.cells.count(c)) what = "off the board (its edge)";
                else if (auto h2 = held.find(c); h2 != held.end()) what = "where " + h2->second + " stands";
                else
                    for (std::size_t o = 0; o < board.snapPoints.size(); ++o)
                        if (o != s && board.snapPoints[o] == c) what = "on the snap point there";
                if (what.empty() || !told.insert(entry.name).second) continue;
                faults.push_back("the snap point on " + ToText(at) + " cannot hold " + entry.name +
                                 ": its body would reach " + ToText(c) + ", " + what);
            }
        }
    }
}

}  // namespace

void AssembleBoard(Board& board, const std::vector<PlacedBlock>& blocks, std::vector<std::string>& faults) {
    std::map<Cell, std::string> taken;
    auto take = [&](Cell cell, const std::string& name) {
        auto [it, added] = taken.emplace(cell, name);
        if (!added) faults.push_back("two blocks on one cell " + ToText(cell) + ": " + it->second + " and " + name);
    };
    // Grows in step with `unpaired`, so the index PairBlocksWithCells returns also finds the block
    // here.
    std::vector<const PlacedBlock*> buildable;
    std::vector<UnpairedBlock> unpaired;
    for (const PlacedBlock& p : blocks) {
        if (p.buildable) {
            buildable.push_back(&p);
            // Cell z -2 gives -10 and keeps its snap point; -3 gives -15, which is reserve.
            unpaired.push_back({p.preferredPosition, p.onCell ? std::optional<float>(static_cast<float>(p.cell.z) * kCellSize)
                                                              : std::nullopt});
        } else {
            take(p.cell, p.block.name);
            board.fixed.emplace(p.cell, p.block);
        }
    }
    for (const PairedBlock& entry : PairBlocksWithCells(unpaired)) {
        const PlacedBlock& p = *buildable[entry.block];
        board.panel.push_back(p.block);
        board.preferred.push_back(entry.snapPoint);
        if (entry.snapPoint < 0) {
            if (!InReserveArea(p.z))
                faults.push_back("the buildable block " + p.block.name + " at " + ToText(p.cell) +
                                 " stands on no cell and is not in the reserve area (z below -10)");
            continue;
        }
        take(p.cell, p.block.name);
        // Snap points arrive numbered in panel order, so this push lands at index
        // `entry.snapPoint`, which `preferred` relies on.
        board.snapPoints.push_back(p.cell);
    }
    CheckSnapPoints(board, faults);
}

}  // namespace Puzzle
