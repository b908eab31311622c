/*
 * Sorts indices into the given blocks by preferred position, then hands out snap point numbers in
 * one walk over that order.
 */
#include "game/board/block_pairing.h"

#include <algorithm>

namespace Puzzle {

std::vector<PairedBlock> PairBlocksWithCells(const std::vector<UnpairedBlock>& blocks) {
    std::vector<PairedBlock> panel(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) panel[i].block = i;
    std::stable_sort(panel.begin(), panel.end(), [&](const PairedBlock& a, const PairedBlock& b) {
        return blocks[a.block].preferredPosition < blocks[b.block].preferredPosition;
    });
    // Counts up only for blocks that earn a snap point, so the numbers run 0, 1, 2 without gaps.
    int snapPoints = 0;
    for (PairedBlock& entry : panel) {
        const std::optional<float>& cellZ = blocks[entry.block].cellZ;
        if (cellZ && !InReserveArea(*cellZ)) entry.snapPoint = snapPoints++;
    }
    return panel;
}

}  // namespace Puzzle
