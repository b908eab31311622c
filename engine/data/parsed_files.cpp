#include "engine/data/parsed_files.h"

#include <filesystem>
#include <map>
#include <string>

#include "engine/data/data_error.h"
#include "engine/data/file_stamp.h"
#include "engine/data/project.h"

namespace engine {
namespace {

struct Kept {
    FileStamp stamp;
    std::shared_ptr<const nlohmann::json> document;
};

std::map<std::string, Kept, std::less<>>& Files() {
    static std::map<std::string, Kept, std::less<>> files;
    return files;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ParsedFiles::Get(std::string_view projectPath) {
    const std::filesystem::path file = Project::Resolve(projectPath);
    const FileStamp stamp = StampOfFile(file);
    auto& files = Files();
    const std::string key = file.string();
    auto it = files.find(key);
    if (it != files.end() && SameKnownFile(it->second.stamp, stamp)) return it->second.document;
    files.erase(key);
    const std::string text = Project::ReadText(projectPath);
    std::shared_ptr<const nlohmann::json> document;
    try {
        document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(std::string(projectPath), "", std::string("not valid JSON: ") + e.what());
    }
    if (stamp.known) files[key] = Kept{stamp, document};
    return document;
}

void ParsedFiles::Clear() { Files().clear(); }

}  // namespace engine
