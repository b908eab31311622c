// The game's folders are CMake libraries in layers (DESIGN.md, "Layers of the
// game"): a file includes game folders of lower layers only, except the few
// includes that go up a layer, each of which has its row in DESIGN.md's table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top; folders of one layer do not include each other either.
const std::vector<std::vector<std::string>> kLayers = {
    {"util", "board", "pooling"}, {"levels"}, {"ball"}, {"building"}, {"ui"}, {"flow"}};

int LayerOf(const std::string& folder) {
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        for (const std::string& f : kLayers[i])
            if (f == folder) return static_cast<int>(i);
    return -1;
}

using Include = std::pair<std::string, std::string>;  // the including file, the included header

std::set<Include> UpwardIncludes(const fs::path& root, std::vector<std::string>& unknownFolders) {
    static const std::regex kInclude(R"(^\s*#\s*include\s+"game/([a-z_]+)/([^"]+)\")");
    std::set<Include> found;
    for (const auto& folder : fs::directory_iterator(root / "game")) {
        if (!folder.is_directory()) continue;
        const std::string own = folder.path().filename().string();
        if (LayerOf(own) < 0) {
            unknownFolders.push_back(own);
            continue;
        }
        for (const auto& file : fs::directory_iterator(folder.path())) {
            const std::string ext = file.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(file.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, kInclude) || m[1] == own) continue;
                const int other = LayerOf(m[1]);
                if (other < 0 || other >= LayerOf(own))
                    found.emplace("game/" + own + "/" + file.path().filename().string(),
                                  "game/" + m[1].str() + "/" + m[2].str());
            }
        }
    }
    return found;
}

// The rows of DESIGN.md's table: | `file` | `header` | why |
std::set<Include> ListedInDesign(const fs::path& design) {
    static const std::regex kRow(R"(^\|\s*`(game/[^`]+)`\s*\|\s*`(game/[^`]+)`\s*\|)");
    std::set<Include> listed;
    std::ifstream in(design);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, kRow)) listed.emplace(m[1], m[2]);
    return listed;
}

std::string Lines(const std::vector<Include>& includes) {
    std::string text;
    for (const auto& [file, header] : includes) text += "\n  " + file + " includes " + header;
    return text;
}

TEST(GameLayers, AnIncludeGoesUpALayerOnlyWithItsRowInTheDesign) {
    const fs::path root = DEFLECT_SOURCE_DIR;
    std::vector<std::string> unknownFolders;
    const std::set<Include> found = UpwardIncludes(root, unknownFolders);
    const std::set<Include> listed = ListedInDesign(root / "DESIGN.md");
    ASSERT_FALSE(listed.empty()) << "DESIGN.md has no table of the includes that go up a layer";
    EXPECT_TRUE(unknownFolders.empty()) << "game folders in no layer (add them to the layers here, in "
                                        << "game/CMakeLists.txt and in DESIGN.md): " << unknownFolders.front();

    std::vector<Include> unlisted, stale;
    for (const Include& i : found)
        if (!listed.count(i)) unlisted.push_back(i);
    for (const Include& i : listed)
        if (!found.count(i)) stale.push_back(i);
    EXPECT_TRUE(unlisted.empty()) << "includes that go up a layer without a row in DESIGN.md's table (move the code "
                                  << "down, or give the row its reason and a link-only dependency in "
                                  << "game/CMakeLists.txt):" << Lines(unlisted);
    EXPECT_TRUE(stale.empty()) << "rows of DESIGN.md's table that no file includes any more:" << Lines(stale);
}

}  // namespace
