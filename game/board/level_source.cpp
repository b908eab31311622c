#include "game/board/level_source.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/board/block_pairing.h"

namespace Puzzle {

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

constexpr int kCell = 5;
// The row of reserve cells: their blocks are offered without a snap point.
constexpr int kReserveZ = -15;
static_assert(InReserveArea(static_cast<float>(kReserveZ)), "the reserve row must lie in the reserve area");

// Every letter a source may use, in the build panel's order (the panel groups
// blocks of a kind together; the ball is never in it). A new block kind needs
// its row here and nothing else in this file.
struct Kind {
    char letter;
    const char* prefab;
    const char* title;
    bool hasHeading;
    bool isMirror;
};

constexpr Kind kKinds[] = {
    {'t', "assets/prefabs/blocks/turn.prefab", "Turn", true, false},
    {'q', "assets/prefabs/blocks/tube_quarter.prefab", "Quarter Tube", true, false},
    {'s', "assets/prefabs/blocks/tube_s.prefab", "S Tube", true, false},
    {'r', "assets/prefabs/blocks/reflector.prefab", "Reflector", false, false},
    {'m', "assets/prefabs/blocks/flat_reflector.prefab", "Mirror", false, true},
    {'h', "assets/prefabs/blocks/hole.prefab", "Hole", false, false},
    {'g', "assets/prefabs/blocks/gates.prefab", "Gates", false, false},
    {'o', "assets/prefabs/ball.prefab", "Ball", true, false},
};

// The pits round a board: holes to the rules, drawn as a trench so that they
// never pass for a hole on the board.
constexpr const char* kGutterPrefab = "assets/prefabs/blocks/gutter.prefab";

// The kind of `letter` (lower case), or nullptr.
const Kind* FindKind(char letter) {
    for (const Kind& kind : kKinds)
        if (kind.letter == letter) return &kind;
    return nullptr;
}

const Kind& KindOf(char letter) { return *FindKind(letter); }

int PanelRank(char letter) { return static_cast<int>(FindKind(letter) - kKinds); }

struct Token {
    char kind = '.';   // lower case
    bool buildable = false;
    int rotation = 0;  // degrees about y
};

// "^" far, ">" right, "v" near, "<" left, as degrees about y.
const std::map<std::string, int>& Headings() {
    static const std::map<std::string, int> headings = {{"^", 0}, {">", 90}, {"v", 180}, {"<", 270}};
    return headings;
}

Token ReadToken(const std::string& text, const std::string& where) {
    Token token;
    if (text == "." || text == "_") {
        token.kind = text[0];
        return token;
    }
    const char letter = text[0];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const Kind* kind = FindKind(lower);
    if (!kind) throw std::runtime_error(where + ": unknown cell '" + text + "'");
    token.kind = lower;
    token.buildable = letter != lower;
    if (lower == 'o' && token.buildable) throw std::runtime_error(where + ": the ball is written 'o', not 'O'");
    const std::string rest = text.substr(1);
    if (kind->hasHeading) {
        auto heading = Headings().find(rest);
        if (heading == Headings().end()) throw std::runtime_error(where + ": '" + text + "' needs a heading: ^ > v <");
        token.rotation = heading->second;
    } else if (kind->isMirror) {
        if (rest == "\\") token.rotation = 0;
        else if (rest == "/") token.rotation = 90;
        else throw std::runtime_error(where + ": a mirror is 'm/' or 'm\\', not '" + text + "'");
    } else if (!rest.empty()) {
        // Holes and gates may be turned to face the ball; it changes only their look.
        auto heading = Headings().find(rest);
        if ((lower != 'h' && lower != 'g') || heading == Headings().end())
            throw std::runtime_error(where + ": '" + text + "' takes no heading");
        token.rotation = heading->second;
    }
    return token;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

ordered Transform(int x, int z, int rotation) {
    ordered t;
    t["localPosition"] = {x, 0, z};
    if (rotation) t["localRotation"] = {0, rotation, 0};
    return t;
}

ordered Instance(const std::string& prefab, const std::string& name, int x, int z, int rotation = 0) {
    ordered o;
    o["prefab"] = prefab;
    o["name"] = name;
    o["transform"] = Transform(x, z, rotation);
    return o;
}

std::string Position(int x, int z) { return std::to_string(x) + "," + std::to_string(z); }

}  // namespace

LevelSource ParseLevelSource(const std::string& name, const std::string& text) {
    LevelSource source;
    source.name = name;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inBoard = false;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = name + ":" + std::to_string(number);
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string& key = words[0];
        if (key == "location" && words.size() == 2) {
            source.location = words[1];
            inBoard = false;
        } else if (key == "limit" && words.size() == 2) {
            source.limit = std::stoi(words[1]);
            inBoard = false;
        } else if (key == "camera" && words.size() == 2) {
            source.hasCamera = true;
            source.cameraY = std::stof(words[1]);
            inBoard = false;
        } else if (key == "ways" && words.size() == 2 && words[1] == "several") {
            source.severalWays = true;
            inBoard = false;
        } else if (key == "board" && words.size() == 1) {
            inBoard = true;
        } else if (key == "reserve") {
            source.reserve.assign(words.begin() + 1, words.end());
            for (const std::string& token : source.reserve)
                if (!ReadToken(token, where).buildable)
                    throw std::runtime_error(where + ": a reserve block is one the player places (upper case)");
            inBoard = false;
        } else if (inBoard) {
            for (const std::string& token : words) ReadToken(token, where);
            if (!source.rows.empty() && words.size() != source.rows.front().size())
                throw std::runtime_error(where + ": every row needs " + std::to_string(source.rows.front().size()) + " cells");
            source.rows.push_back(words);
        } else {
            throw std::runtime_error(where + ": expected location, limit, camera, board, reserve or ways several");
        }
    }
    if (source.location.empty()) throw std::runtime_error(name + ": no location");
    if (source.rows.empty()) throw std::runtime_error(name + ": no board");
    if (source.limit <= 0) throw std::runtime_error(name + ": no exit limit (limit N, N at least 1)");
    return source;
}

std::string ScenePath(const LevelSource& source) { return "assets/levels/" + source.name + ".scene"; }
std::string LocationPath(const LevelSource& source) { return "assets/locations/" + source.location + ".scene"; }

std::string WriteLevelScene(const LevelSource& source) {
    const int depth = static_cast<int>(source.rows.size());
    const int width = static_cast<int>(source.rows.front().size());
    ordered cells = ordered::array(), gutter = ordered::array(), blocks = ordered::array();
    ordered ball;
    struct Buildable {
        Token token;
        int x, z;
        std::size_t order;
    };
    std::vector<Buildable> buildable;
    std::map<char, int> counts;
    auto block = [&](const Token& token, int x, int z) {
        const Kind& kind = KindOf(token.kind);
        if (token.kind == 'o') {
            ball = Instance(kind.prefab, "Ball", x, z, token.rotation);
            return;
        }
        if (token.buildable) {
            buildable.push_back({token, x, z, buildable.size()});
            return;
        }
        blocks.push_back(Instance(kind.prefab, std::string(kind.title) + " " + std::to_string(++counts[token.kind]), x, z,
                                  token.rotation));
    };
    for (int row = 0; row < depth; ++row) {
        const int z = (depth - 1 - row) * kCell;
        for (int column = 0; column < width; ++column) {
            const int x = column * kCell;
            const Token token = ReadToken(source.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], source.name);
            if (token.kind == '_') continue;
            cells.push_back(Instance("assets/prefabs/ground_cell.prefab", "Cell " + Position(x, z), x, z));
            if (token.kind != '.') block(token, x, z);
        }
    }
    for (std::size_t i = 0; i < source.reserve.size(); ++i) {
        const int x = static_cast<int>(i) * kCell;
        cells.push_back(Instance("assets/prefabs/ground_cell.prefab", "Cell " + Position(x, kReserveZ), x, kReserveZ));
        block(ReadToken(source.reserve[i], source.name), x, kReserveZ);
    }
    for (int z = 0; z < depth * kCell; z += kCell) {
        gutter.push_back(Instance(kGutterPrefab, "Gutter " + Position(-kCell, z), -kCell, z));
        gutter.push_back(Instance(kGutterPrefab, "Gutter " + Position(width * kCell, z), width * kCell, z));
    }
    for (int x = 0; x < width * kCell; x += kCell) {
        gutter.push_back(Instance(kGutterPrefab, "Gutter " + Position(x, -kCell), x, -kCell));
        gutter.push_back(Instance(kGutterPrefab, "Gutter " + Position(x, depth * kCell), x, depth * kCell));
    }
    // The panel shows the blocks of a kind side by side; the board's order is not given away.
    std::stable_sort(buildable.begin(), buildable.end(), [](const Buildable& a, const Buildable& b) {
        return PanelRank(a.token.kind) < PanelRank(b.token.kind);
    });
    for (std::size_t i = 0; i < buildable.size(); ++i) {
        const Buildable& b = buildable[i];
        const Kind& kind = KindOf(b.token.kind);
        const bool spare = b.z == kReserveZ;
        ordered o = Instance(kind.prefab, std::string(spare ? "Spare " : "") + kind.title + " " +
                                              std::to_string(++counts[b.token.kind]),
                             b.x, b.z, b.token.rotation);
        o["components"] = {{{"type", "BuildableItem"}, {"fields", {{"PreferredPosition", i}}}}};
        blocks.push_back(o);
    }

    std::ostringstream out;
    out << "{\"objects\": [\n";
    auto group = [&](const char* title, const ordered& children) {
        out << "  {\"name\": \"" << title << "\", \"children\": [\n";
        for (std::size_t i = 0; i < children.size(); ++i)
            out << "    " << children[i].dump() << (i + 1 < children.size() ? ",\n" : "\n");
        out << "  ]},\n";
    };
    group("Board", cells);
    group("Gutter", gutter);
    if (!ball.is_null()) out << "  " << ball.dump() << (blocks.empty() ? "\n" : ",\n");
    for (std::size_t i = 0; i < blocks.size(); ++i) out << "  " << blocks[i].dump() << (i + 1 < blocks.size() ? ",\n" : "\n");
    out << "]}\n";
    return out.str();
}

std::string WriteCatalogue(const std::vector<LevelSource>& sources) {
    ordered levels = ordered::array();
    for (const LevelSource& s : sources) {
        ordered entry;
        entry["Scene"] = {{"path", ScenePath(s)}};
        entry["Location"] = {{"path", LocationPath(s)}};
        entry["Width"] = s.rows.front().size();
        entry["Height"] = s.limit;
        entry["overrideCameraY"] = s.hasCamera;
        entry["CameraY"] = s.cameraY;
        levels.push_back(entry);
    }
    std::ostringstream out;
    out << "{\"type\": \"LevelsSettings\", \"fields\": {\"Levels\": [\n";
    for (std::size_t i = 0; i < levels.size(); ++i) out << "  " << levels[i].dump() << (i + 1 < levels.size() ? ",\n" : "\n");
    out << "]}}\n";
    return out.str();
}

}  // namespace Puzzle
