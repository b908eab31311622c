#include "engine/data/file_stamp.h"

#include <system_error>

#include "engine/data/project.h"

namespace engine {

FileStamp StampOf(std::string_view projectPath) { return StampOfFile(Project::Resolve(projectPath)); }

FileStamp StampOfFile(const std::filesystem::path& file) {
    std::error_code sizeError, timeError;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, sizeError);
    stamp.written = std::filesystem::last_write_time(file, timeError);
    stamp.known = !sizeError && !timeError;
    return stamp;
}

}  // namespace engine
