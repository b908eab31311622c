#include "game/board/board_search.h"

#include <algorithm>

namespace Puzzle {

namespace {

class Searcher {
public:
    explicit Searcher(const Board& board) : board_(board) {}

    SearchResult Run() {
        std::vector<int> assignment(board_.snapPoints.size(), -1);
        Visit(assignment, 1);
        result_.assignments = Arrangements(board_.panel.size(), board_.snapPoints.size());
        return std::move(result_);
    }

private:
    void Visit(std::vector<int>& assignment, std::uint64_t ways) {
        const Outcome outcome = Follow(board_, assignment);
        if (outcome.needsSnapPoint < 0) {
            std::size_t used = 0, undecided = 0;
            for (int entry : assignment) (entry >= 0 ? used : undecided) += 1;
            SearchLeaf leaf{assignment, outcome, ways * Arrangements(board_.panel.size() - used, undecided)};
            if (outcome.end == End::Won) result_.won += leaf.count;
            if (outcome.end == End::Unknown) result_.unknown += leaf.count;
            result_.leaves.push_back(std::move(leaf));
            return;
        }
        const std::size_t snap = static_cast<std::size_t>(outcome.needsSnapPoint);
        std::vector<bool> used(board_.panel.size(), false);
        for (int entry : assignment)
            if (entry >= 0) used[static_cast<std::size_t>(entry)] = true;
        std::vector<bool> tried(board_.panel.size(), false);
        for (std::size_t e = 0; e < board_.panel.size(); ++e) {
            if (used[e] || tried[e]) continue;
            std::uint64_t alike = 0;
            for (std::size_t o = e; o < board_.panel.size(); ++o)
                if (!used[o] && board_.panel[o].SameAs(board_.panel[e])) {
                    tried[o] = true;
                    ++alike;
                }
            assignment[snap] = static_cast<int>(e);
            Visit(assignment, ways * alike);
            assignment[snap] = -1;
        }
    }

    const Board& board_;
    SearchResult result_;
};

void Fill(const Board& board, std::vector<int>& assignment, std::vector<bool>& used, std::size_t from,
          std::vector<std::vector<int>>& out) {
    while (from < assignment.size() && assignment[from] >= 0) ++from;
    if (from == assignment.size()) {
        out.push_back(assignment);
        return;
    }
    for (std::size_t e = 0; e < board.panel.size(); ++e) {
        if (used[e]) continue;
        used[e] = true;
        assignment[from] = static_cast<int>(e);
        Fill(board, assignment, used, from + 1, out);
        assignment[from] = -1;
        used[e] = false;
    }
}

}  // namespace

SearchResult Search(const Board& board) { return Searcher(board).Run(); }

std::uint64_t Arrangements(std::size_t n, std::size_t k) {
    if (k > n) return 0;
    std::uint64_t ways = 1;
    for (std::size_t i = 0; i < k; ++i) ways *= n - i;
    return ways;
}

std::vector<int> Complete(const Board& board, const std::vector<int>& assignment) {
    std::vector<int> whole = assignment;
    std::vector<bool> used(board.panel.size(), false);
    for (int entry : whole)
        if (entry >= 0) used[static_cast<std::size_t>(entry)] = true;
    std::size_t next = 0;
    for (int& entry : whole) {
        if (entry >= 0) continue;
        while (next < used.size() && used[next]) ++next;
        if (next == used.size()) break;
        entry = static_cast<int>(next);
        used[next] = true;
    }
    return whole;
}

std::vector<std::vector<int>> Completions(const Board& board, const std::vector<int>& assignment) {
    std::vector<int> whole = assignment;
    std::vector<bool> used(board.panel.size(), false);
    for (int entry : whole)
        if (entry >= 0) used[static_cast<std::size_t>(entry)] = true;
    std::vector<std::vector<int>> out;
    Fill(board, whole, used, 0, out);
    return out;
}

}  // namespace Puzzle
