// deflect-levels: makes the level scenes and the level catalogue from the
// level sources (assets/levels/src/Level_N.level, played in order of N).
//   ./dev run -- levels           writes assets/levels/Level_N.scene and assets/settings/levels.asset
//   deflect-levels --check   writes nothing; exits 1 when a written file differs from its source
// Either way a bad source exits 1 with its name, line and problem.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/project.h"
#include "game/board/level_reader.h"
#include "game/board/level_source.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Number(const std::string& name) {
    const auto underscore = name.find_last_of('_');
    return underscore == std::string::npos ? 0 : std::atoi(name.c_str() + underscore + 1);
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::string(argv[1]) == "--check";
    if (argc > 2 || (argc == 2 && !check)) {
        std::fprintf(stderr, "usage: ./dev run -- levels [--check]\n");
        return 2;
    }
    try {
        const std::filesystem::path root = engine::Project::Root();
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(root / "assets/levels/src"))
            if (entry.path().extension() == ".level") files.push_back(entry.path());
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return Number(a.stem().string()) < Number(b.stem().string());
        });
        std::vector<Puzzle::LevelSource> sources;
        std::vector<std::pair<std::string, std::string>> outputs;  // project path, text
        for (const auto& file : files) {
            sources.push_back(Puzzle::ParseLevelSource(file.stem().string(), ReadAll(file)));
            outputs.emplace_back(Puzzle::ScenePath(sources.back()), Puzzle::WriteLevelScene(sources.back()));
            // A scene the game would refuse is never written.
            const std::string scenePath = outputs.back().first, sceneText = outputs.back().second;
            const Puzzle::ProjectFileReader read = [&](const std::string& path) -> std::optional<std::string> {
                if (path == scenePath) return sceneText;
                const std::string text = ReadAll(root / path);
                if (text.empty()) return std::nullopt;
                return text;
            };
            const Puzzle::LevelReading reading =
                Puzzle::ReadLevel(read, scenePath, sources.back().limit, sources.back().name);
            if (!reading.faults.empty()) throw std::runtime_error(Puzzle::BoardFaultMessage(reading));
        }
        outputs.emplace_back("assets/settings/levels.asset", Puzzle::WriteCatalogue(sources));
        int stale = 0;
        for (const auto& [path, text] : outputs) {
            if (check) {
                if (ReadAll(root / path) != text) {
                    std::fprintf(stderr, "deflect-levels: %s is not what its source makes; write it again with ./dev run -- levels\n", path.c_str());
                    ++stale;
                }
                continue;
            }
            std::ofstream out(root / path, std::ios::binary);
            out << text;
            if (!out) throw std::runtime_error(path + ": cannot be written");
        }
        if (!check) std::printf("deflect-levels: wrote %zu levels and the catalogue\n", sources.size());
        return stale ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect-levels: %s\n", e.what());
        return 1;
    }
}
