#include "game/board/level_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/board/block_components.h"
#include "game/board/block_pairing.h"
#include "game/board/board_assembly.h"
#include "game/board/board_grid.h"

namespace Puzzle {

namespace {

using nlohmann::json;

struct Vec {
    float x = 0, y = 0, z = 0;
};

// Parses each file the text reader gives.
ProjectDocumentReader Parsing(const ProjectFileReader& read) {
    return [&read](const std::string& path, std::string& error) -> std::shared_ptr<const json> {
        const std::optional<std::string> text = read(path);
        if (!text) {
            error = "cannot be read";
            return nullptr;
        }
        try {
            return std::make_shared<const json>(json::parse(*text));
        } catch (const std::exception& e) {
            error = std::string("is not valid JSON (") + e.what() + ")";
            return nullptr;
        }
    };
}

const json& Member(const json& node, const char* key) {
    static const json kNone;
    auto it = node.find(key);
    return it != node.end() ? *it : kNone;
}

Vec ReadVec(const json& node, const char* key) {
    Vec v;
    if (node.contains(key) && node[key].is_array() && node[key].size() == 3) {
        v.x = node[key][0].get<float>();
        v.y = node[key][1].get<float>();
        v.z = node[key][2].get<float>();
    }
    return v;
}

// A quarter-turn rotation about y as a heading; nothing for any other rotation.
std::optional<Heading> HeadingOf(const Vec& euler) { return QuarterTurnHeading(euler.x, euler.y, euler.z); }

std::vector<std::string> ComponentTypes(const json& node) {
    std::vector<std::string> types;
    if (node.contains("components") && node["components"].is_array())
        for (const json& c : node["components"])
            if (c.contains("type") && c["type"].is_string()) types.push_back(c["type"].get<std::string>());
    return types;
}

const json* FindComponent(const json& node, const std::string& type) {
    if (node.contains("components") && node["components"].is_array())
        for (const json& c : node["components"])
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

// What a prefab is to the model.
struct PrefabKind {
    enum class What { Cell, Ball, Block, Other } what = What::Other;
    BlockKind kind = BlockKind::Turn;
    TubeShape tube;
    std::string problem;  // the prefab is a block the model cannot represent
    const json* root = nullptr;
};

// A tube's spline: its first point on the south edge heading North, its last
// on an edge of its own or another cell, heading out of that edge.
std::string ReadTube(const json& root, TubeShape& shape) {
    const json* spline = nullptr;
    if (root.contains("children"))
        for (const json& child : root["children"])
            if (FindComponent(child, "BezierSpline")) spline = &child;
    if (!spline || !spline->contains("children") || (*spline)["children"].size() < 2)
        return "a curved block whose spline has fewer than two points";
    const json& first = (*spline)["children"].front();
    const json& last = (*spline)["children"].back();
    const Vec start = ReadVec(first.value("transform", json::object()), "localPosition");
    const Vec end = ReadVec(last.value("transform", json::object()), "localPosition");
    const std::optional<Heading> side = HeadingOf(ReadVec(last.value("transform", json::object()), "localRotation"));
    return TubeShapeOf(start.x, start.z, end.x, end.z, side, shape);
}

class Reader {
public:
    Reader(const ProjectDocumentReader& read, const std::string& name) : read_(read), name_(name) {}

    LevelReading Read(const std::string& scenePath, int exitLimit) {
        reading_.board.name = name_;
        reading_.board.scenePath = scenePath;
        reading_.board.exitLimit = exitLimit;
        std::string error;
        std::shared_ptr<const json> scene = read_(scenePath, error);
        if (!scene) {
            reading_.fileFaults.push_back("the level scene " + scenePath + " " + error);
            return std::move(reading_);
        }
        if (exitLimit <= 0)
            reading_.faults.push_back("no exit limit (Height is " + std::to_string(exitLimit) +
                                      "): the first block the ball leaves would lose the level");
        if (scene->contains("objects") && (*scene)["objects"].is_array())
            for (const json& object : (*scene)["objects"]) Visit(object, Vec{});
        Finish();
        return std::move(reading_);
    }

private:
    const PrefabKind& Prefab(const std::string& path) {
        auto it = prefabs_.find(path);
        if (it != prefabs_.end()) return it->second;
        PrefabKind kind;
        std::string error;
        std::shared_ptr<const json> root = read_(path, error);
        auto& stored = prefabs_[path];
        if (!root) {
            kind.problem = "unknown prefab " + path + " (it " + error + ")";
            stored = kind;
            return stored;
        }
        prefabJson_.push_back(root);
        const json& r = *root;
        kind.root = &r;
        const std::vector<std::string> types = ComponentTypes(r);
        auto has = [&](const char* t) { return std::find(types.begin(), types.end(), t) != types.end(); };
        if (r.value("layer", "") == "Ground") kind.what = PrefabKind::What::Cell;
        else if (has("Ball")) kind.what = PrefabKind::What::Ball;
        else {
            kind.what = PrefabKind::What::Other;
            for (const BlockComponent& block : kBlockComponents) {
                if (!has(block.type)) continue;
                kind.what = PrefabKind::What::Block;
                kind.kind = block.kind;
                if (block.kind == BlockKind::Tube) kind.problem = ReadTube(r, kind.tube);
                break;
            }
        }
        stored = kind;
        return stored;
    }

    void Visit(const json& node, Vec parent) {
        const std::string name = node.value("name", "");
        const json& transform = Member(node, "transform");
        const Vec local = ReadVec(transform, "localPosition");
        const Vec rotation = ReadVec(transform, "localRotation");
        const Vec at{parent.x + local.x, parent.y + local.y, parent.z + local.z};
        const bool turned = !HeadingOf(rotation) || HeadingOf(rotation) != Heading::North;
        if (node.contains("prefab") && node["prefab"].is_string()) {
            VisitInstance(node, name, node["prefab"].get<std::string>(), at, rotation);
        } else {
            for (const std::string& type : ComponentTypes(node)) {
                bool block = type == "Ball" || type == "BuildableItem";
                for (const BlockComponent& known : kBlockComponents) block = block || type == known.type;
                if (block) reading_.unreadable.push_back(name + " is a " + type + " made in the scene, not from a prefab");
            }
        }
        if (node.contains("children") && node["children"].is_array()) {
            if (turned) {
                reading_.unreadable.push_back("the group " + name + " is turned; only blocks may be turned");
                return;
            }
            for (const json& child : node["children"]) Visit(child, at);
        }
    }

    void VisitInstance(const json& node, const std::string& name, const std::string& path, Vec at, Vec rotation) {
        const PrefabKind& kind = Prefab(path);
        if (!kind.root) {
            reading_.fileFaults.push_back(kind.problem + ", named by " + name);
            return;
        }
        const bool onGrid = OnGrid(at.x) && OnGrid(at.z);
        const Cell cell{CellIndex(at.x), CellIndex(at.z)};
        switch (kind.what) {
            case PrefabKind::What::Other: return;
            case PrefabKind::What::Cell:
                if (!onGrid) reading_.unreadable.push_back("the cell " + name + " is off the 5-unit grid");
                else reading_.board.cells.insert(cell);
                return;
            case PrefabKind::What::Ball: {
                const std::optional<Heading> heading = HeadingOf(rotation);
                if (!onGrid || !heading) reading_.unreadable.push_back("the ball is off the grid or not turned by quarter turns");
                if (reading_.board.ball) reading_.unreadable.push_back("the level has more than one ball");
                reading_.board.ball = cell;
                reading_.board.ballHeading = heading.value_or(Heading::North);
                return;
            }
            case PrefabKind::What::Block: break;
        }
        PlacedBlock placed;
        placed.block.kind = kind.kind;
        placed.block.tube = kind.tube;
        placed.block.prefab = path;
        placed.block.name = name;
        placed.cell = cell;
        placed.onCell = onGrid;  // and on a cell of the board, which Finish knows once every cell is read
        placed.z = at.z;
        const std::optional<Heading> heading = HeadingOf(rotation);
        placed.block.heading = heading.value_or(Heading::North);
        if (!kind.problem.empty()) reading_.unreadable.push_back(name + " (" + path + ") is " + kind.problem);
        if (!heading) reading_.unreadable.push_back(name + " is not turned by quarter turns about the vertical");
        if (const json* item = FindComponent(node, "BuildableItem")) {
            placed.buildable = true;
            const json& fields = Member(*item, "fields");
            placed.preferredPosition = fields.is_object() ? fields.value("PreferredPosition", 0) : 0;
        } else if (FindComponent(*kind.root, "BuildableItem")) {
            placed.buildable = true;
        }
        if (!onGrid && !(placed.buildable && InReserveArea(at.z)))
            reading_.unreadable.push_back(name + " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) +
                                          ") is off the 5-unit grid");
        placed_.push_back(placed);
    }

    // The level preparation: buildable blocks in panel order, snap points on their cells.
    void Finish() {
        for (PlacedBlock& p : placed_) p.onCell = p.onCell && reading_.board.cells.count(p.cell) > 0;
        AssembleBoard(reading_.board, placed_, reading_.faults);
        if (!reading_.board.ball) reading_.unreadable.push_back("the level has no ball");
    }

    const ProjectDocumentReader& read_;
    std::string name_;
    LevelReading reading_;
    std::vector<PlacedBlock> placed_;
    std::map<std::string, PrefabKind> prefabs_;
    std::vector<std::shared_ptr<const json>> prefabJson_;
};

}  // namespace

LevelReading ReadLevel(const std::filesystem::path& projectRoot, const std::string& scenePath, int exitLimit,
                       const std::string& name) {
    const ProjectFileReader read = [&projectRoot](const std::string& path) -> std::optional<std::string> {
        std::FILE* in = std::fopen((projectRoot / path).c_str(), "rb");
        if (!in) return std::nullopt;
        std::string text;
        char piece[16 * 1024];
        for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, in)) > 0;) text.append(piece, got);
        const bool failed = std::ferror(in) != 0;
        std::fclose(in);
        if (failed) return std::nullopt;
        return text;
    };
    return ReadLevel(read, scenePath, exitLimit, name);
}

LevelReading ReadLevel(const ProjectFileReader& read, const std::string& scenePath, int exitLimit,
                       const std::string& name) {
    return ReadLevel(Parsing(read), scenePath, exitLimit, name);
}

LevelReading ReadLevel(const ProjectDocumentReader& read, const std::string& scenePath, int exitLimit,
                       const std::string& name) {
    try {
        return Reader(read, name).Read(scenePath, exitLimit);
    } catch (const std::exception& e) {
        LevelReading reading;
        reading.board.name = name;
        reading.board.scenePath = scenePath;
        reading.fileFaults.push_back("the level scene " + scenePath + " could not be read: " + e.what());
        return reading;
    }
}

namespace {

std::string Join(const std::string& name, const std::vector<std::string>& faults) {
    std::string text = name + ":";
    for (std::size_t i = 0; i < faults.size(); ++i) text += (i ? "; " : " ") + faults[i];
    return text;
}

}  // namespace

std::string FaultMessage(const LevelReading& reading) {
    std::vector<std::string> all = reading.faults;
    all.insert(all.end(), reading.fileFaults.begin(), reading.fileFaults.end());
    return Join(reading.board.name, all);
}

std::string BoardFaultMessage(const LevelReading& reading) { return Join(reading.board.name, reading.faults); }

}  // namespace Puzzle
