#include "game/board/board_search.h"

#include <cstdint>

namespace Puzzle {

namespace {

class Searcher {
public:
    explicit Searcher(const Board& board) : board_(board) {
        // One representative per class of interchangeable entries, weighed by the class's size.
        for (std::size_t e = 0; e < board_.panel.size(); ++e) {
            bool seen = false;
            for (const Choice& c : choices_)
                if (board_.panel[static_cast<std::size_t>(c.entry)].SameAs(board_.panel[e])) seen = true;
            if (!seen) choices_.push_back({static_cast<int>(e), Alike(board_, static_cast<int>(e))});
        }
    }

    SearchResult Run() {
        result_.fillings = Fillings(board_.panel.size(), board_.snapPoints.size());
        if (result_.fillings == 0 && !board_.snapPoints.empty()) return std::move(result_);
        std::vector<int> assignment(board_.snapPoints.size(), -1);
        Visit(assignment, 1);
        return std::move(result_);
    }

private:
    struct Choice {
        int entry;
        std::uint64_t weight;
    };

    void Visit(std::vector<int>& assignment, std::uint64_t ways) {
        const Outcome outcome = Follow(board_, assignment);
        if (outcome.needsSnapPoint < 0) {
            std::size_t undecided = 0;
            for (int entry : assignment) undecided += entry < 0 ? 1 : 0;
            SearchLeaf leaf{assignment, outcome, ways * Fillings(board_.panel.size(), undecided)};
            if (outcome.end == End::Won) result_.won += leaf.count;
            if (outcome.end == End::Unknown) result_.unknown += leaf.count;
            result_.leaves.push_back(std::move(leaf));
            return;
        }
        const std::size_t snap = static_cast<std::size_t>(outcome.needsSnapPoint);
        for (const Choice& choice : choices_) {
            assignment[snap] = choice.entry;
            Visit(assignment, ways * choice.weight);
        }
        assignment[snap] = -1;
    }

    const Board& board_;
    std::vector<Choice> choices_;
    SearchResult result_;
};

}  // namespace

SearchResult Search(const Board& board) { return Searcher(board).Run(); }

std::uint64_t Fillings(std::size_t n, std::size_t k) {
    std::uint64_t ways = 1;
    for (std::size_t i = 0; i < k; ++i) ways *= n;
    return ways;
}

std::uint64_t Alike(const Board& board, int entry) {
    std::uint64_t alike = 0;
    for (const Block& other : board.panel) alike += other.SameAs(board.panel[static_cast<std::size_t>(entry)]) ? 1 : 0;
    return alike;
}

std::vector<int> Complete(const Board& board, const std::vector<int>& assignment) {
    std::vector<int> whole = assignment;
    if (board.panel.empty()) return whole;
    for (int& entry : whole)
        if (entry < 0) entry = 0;
    return whole;
}

std::vector<std::vector<int>> Completions(const Board& board, const std::vector<int>& assignment, std::size_t limit) {
    std::vector<std::vector<int>> out;
    std::vector<std::size_t> open;
    for (std::size_t s = 0; s < assignment.size(); ++s)
        if (assignment[s] < 0) open.push_back(s);
    if (!open.empty() && board.panel.empty()) return out;
    std::vector<int> whole = Complete(board, assignment);
    const int n = static_cast<int>(board.panel.size());
    // Counts through the open snap points' entries like an odometer.
    while (out.size() < limit) {
        out.push_back(whole);
        std::size_t i = 0;
        for (; i < open.size(); ++i) {
            if (++whole[open[i]] < n) break;
            whole[open[i]] = 0;
        }
        if (i == open.size()) break;
    }
    return out;
}

}  // namespace Puzzle
