#include "engine/storage/bad_file.h"

#include <array>
#include <string>

namespace engine {

namespace {

// The main file first: once it is gone, SQLite can no longer pair the side
// files with a new database of the same name.
constexpr std::array<const char*, 4> kSuffixes = {"", "-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool IsFree(const std::filesystem::path& name) {
    for (const char* suffix : kSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(name, suffix)))) return false;
    }
    return true;
}

std::filesystem::path FreeBadName(const std::filesystem::path& file) {
    std::filesystem::path candidate = WithSuffix(file, ".bad");
    for (int index = 1; !IsFree(candidate); ++index) {
        candidate = WithSuffix(file, (".bad." + std::to_string(index)).c_str());
    }
    return candidate;
}

}  // namespace

std::filesystem::path MoveAsideAsBad(const std::filesystem::path& file) {
    std::filesystem::path target = FreeBadName(file);
    for (const char* suffix : kSuffixes) {
        std::filesystem::path from = WithSuffix(file, suffix);
        if (std::filesystem::exists(std::filesystem::symlink_status(from))) {
            std::filesystem::rename(from, WithSuffix(target, suffix));
        }
    }
    return target;
}

}  // namespace engine
