#include "game/flow/saved_board.h"

#include <cstdio>
#include <set>

namespace {

// A decimal number of at most 9 digits at `text[pos]`; advances `pos`.
bool ReadNumber(std::string_view text, std::size_t& pos, int& value) {
    std::size_t start = pos;
    long long v = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9) v = v * 10 + (text[pos++] - '0');
    if (pos == start || (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')) return false;
    value = static_cast<int>(v);
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string SavedBoard::ToText() const {
    char head[32];
    std::snprintf(head, sizeof head, "%d;%08x;", level, static_cast<unsigned>(fingerprint));
    std::string text = head;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(placements[i].snapPoint) + ":" + std::to_string(placements[i].entry);
    }
    return text;
}

std::optional<SavedBoard> SavedBoard::Parse(std::string_view text) {
    SavedBoard board;
    std::size_t pos = 0;
    if (!ReadNumber(text, pos, board.level) || !Expect(text, pos, ';')) return std::nullopt;
    if (pos + 8 > text.size()) return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        int d = HexDigit(text[pos++]);
        if (d < 0) return std::nullopt;
        board.fingerprint = (board.fingerprint << 4) | static_cast<std::uint32_t>(d);
    }
    if (!Expect(text, pos, ';')) return std::nullopt;
    std::set<int> taken;
    while (pos < text.size()) {
        if (!board.placements.empty() && !Expect(text, pos, ',')) return std::nullopt;
        Placement p;
        if (!ReadNumber(text, pos, p.snapPoint) || !Expect(text, pos, ':') || !ReadNumber(text, pos, p.entry))
            return std::nullopt;
        if (!taken.insert(p.snapPoint).second) return std::nullopt;
        board.placements.push_back(p);
    }
    return board;
}
