#include "engine/data/file_stamp.h"

#include <sys/stat.h>

#include <chrono>

#include "engine/data/project.h"

namespace engine {

FileStamp StampOf(std::string_view projectPath) { return StampOfFile(Project::Resolve(projectPath)); }

FileStamp StampOfFile(const std::filesystem::path& file) { return StampOfFile(file.c_str()); }

FileStamp StampOfFile(const char* file) {
    // One stat for both (the file system library's two calls make two).
    struct stat info {};
    FileStamp stamp;
    if (::stat(file, &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
    const std::chrono::nanoseconds written =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    stamp.size = static_cast<std::uintmax_t>(info.st_size);
    stamp.written = std::filesystem::file_time_type(
        std::chrono::duration_cast<std::filesystem::file_time_type::duration>(written));
    stamp.known = true;
    return stamp;
}

}  // namespace engine
