#include "engine/data/parsed_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/data/file_stamp.h"
#include "engine/data/project.h"

namespace engine {
namespace {

struct Kept {
    std::string key;  // the file's place on disk
    FileStamp stamp;
    std::shared_ptr<const nlohmann::json> document;
    std::uint64_t used = 0;  // when it was last handed out
};

struct Cache {
    std::vector<Kept> files;  // at most ParsedFiles::kCapacity
    std::uint64_t clock = 0;
};

Cache& TheCache() {
    // Never destroyed: the process gives its memory back at exit without a
    // walk through every kept document.
    static Cache* cache = new Cache;
    return *cache;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ParsedFiles::Get(std::string_view projectPath) {
    const std::filesystem::path file = Project::Resolve(projectPath);
    const FileStamp stamp = StampOfFile(file);
    Cache& cache = TheCache();
    const std::string key = file.string();
    auto it = std::find_if(cache.files.begin(), cache.files.end(), [&](const Kept& k) { return k.key == key; });
    if (it != cache.files.end()) {
        if (SameKnownFile(it->stamp, stamp)) {
            it->used = ++cache.clock;
            return it->document;
        }
        cache.files.erase(it);
    }
    const std::string text = Project::ReadText(projectPath);
    std::shared_ptr<const nlohmann::json> document;
    try {
        document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(std::string(projectPath), "", std::string("not valid JSON: ") + e.what());
    }
    if (!stamp.known) return document;
    if (cache.files.size() >= kCapacity) {
        // The one used longest ago makes room.
        const auto oldest = std::min_element(cache.files.begin(), cache.files.end(),
                                             [](const Kept& a, const Kept& b) { return a.used < b.used; });
        cache.files.erase(oldest);
    }
    cache.files.push_back(Kept{key, stamp, document, ++cache.clock});
    return document;
}

std::size_t ParsedFiles::KeptCount() { return TheCache().files.size(); }

void ParsedFiles::Clear() { TheCache().files.clear(); }

}  // namespace engine
