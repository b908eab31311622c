#include "engine/data/parsed_files.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "engine/data/data_error.h"
#include "engine/data/project.h"

namespace engine {
namespace {

struct Kept {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::shared_ptr<const nlohmann::json> document;
};

std::map<std::string, Kept, std::less<>>& Files() {
    static std::map<std::string, Kept, std::less<>> files;
    return files;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ParsedFiles::Get(std::string_view projectPath) {
    const std::filesystem::path file = Project::Resolve(projectPath);
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const auto written = std::filesystem::last_write_time(file, timeError);
    const bool known = !sizeError && !timeError;
    auto& files = Files();
    const std::string key = file.string();
    if (known) {
        auto it = files.find(key);
        if (it != files.end() && it->second.size == size && it->second.written == written) return it->second.document;
    }
    files.erase(key);
    const std::string text = Project::ReadText(projectPath);
    std::shared_ptr<const nlohmann::json> document;
    try {
        document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(std::string(projectPath), "", std::string("not valid JSON: ") + e.what());
    }
    if (known) files[key] = Kept{size, written, document};
    return document;
}

void ParsedFiles::Clear() { Files().clear(); }

}  // namespace engine
