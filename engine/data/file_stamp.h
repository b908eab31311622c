#pragma once
// FileStamp: what tells one version of a project file from the next, its
// size and modification time on disk. Caches of things read from files keep
// the stamp of each file they read and use what they kept only while every
// stamp still matches (SameKnownFile). A file that could not be examined has
// an unknown stamp, which matches nothing, not even itself: what was read
// from it is never reused.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool known = false;
};

// The stamp of the file at this project path (see Project::Resolve).
FileStamp StampOf(std::string_view projectPath);
// The stamp of the file at this place on disk.
FileStamp StampOfFile(const std::filesystem::path& file);
FileStamp StampOfFile(const char* file);

// True when both stamps are known and equal.
inline bool SameKnownFile(const FileStamp& a, const FileStamp& b) {
    return a.known && b.known && a.size == b.size && a.written == b.written;
}

}  // namespace engine
