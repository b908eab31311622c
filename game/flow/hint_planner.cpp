#include "game/flow/hint_planner.h"

#include <algorithm>

#include "game/building/buildable_item.h"

std::optional<Placement> NextHint(const std::vector<Solution>& solutions, const std::vector<Placement>& board,
                                  int snapPoints) {
    std::vector<int> built(static_cast<std::size_t>(std::max(snapPoints, 0)), -1);
    for (const Placement& p : board)
        if (p.snapPoint >= 0 && p.snapPoint < snapPoints) built[static_cast<std::size_t>(p.snapPoint)] = p.entry;

    const Solution* best = nullptr;
    int bestAgreement = -1;
    for (const Solution& solution : solutions) {
        if (static_cast<int>(solution.size()) != snapPoints) continue;
        int agreement = 0;
        for (std::size_t i = 0; i < solution.size(); ++i) agreement += built[i] == solution[i];
        if (agreement > bestAgreement) {
            best = &solution;
            bestAgreement = agreement;
        }
    }
    if (!best) return std::nullopt;
    for (std::size_t i = 0; i < best->size(); ++i)
        if (built[i] < 0) return Placement{static_cast<int>(i), (*best)[i]};
    return std::nullopt;
}

Solution DesignedSolution(const BoardLayout& layout) {
    Solution solution(layout.SnapPoints().size(), -1);
    for (std::size_t entry = 0; entry < layout.Templates().size(); ++entry) {
        const auto& blockTemplate = layout.Templates()[entry];
        if (!blockTemplate) continue;
        const int point = layout.SnapPointIndex(blockTemplate->PreferredSnapPoint().Get());
        if (point >= 0 && solution[static_cast<std::size_t>(point)] < 0)
            solution[static_cast<std::size_t>(point)] = static_cast<int>(entry);
    }
    if (std::count(solution.begin(), solution.end(), -1) > 0) return {};
    return solution;
}
