#include "engine/analytics/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string LastError() {
    return std::strerror(errno);
}

// Writes every byte, retrying short and interrupted writes.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Syncs and closes `fd`; on failure returns the reason and still closes.
std::optional<std::string> WriteSyncClose(int fd, std::string_view bytes) {
    std::optional<std::string> failure;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) failure = LastError();
    if (::close(fd) != 0 && !failure) failure = LastError();
    return failure;
}

// Makes a new or renamed directory entry durable.
std::optional<std::string> SyncFolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    std::optional<std::string> failure;
    if (::fsync(fd) != 0) failure = LastError();
    ::close(fd);
    return failure;
}

}  // namespace

std::optional<std::string> AppendDurably(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ignored;
    bool isNew = !std::filesystem::exists(file, ignored);
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return LastError();
    if (auto failure = WriteSyncClose(fd, bytes)) return failure;
    return isNew ? SyncFolderOf(file) : std::nullopt;
}

std::optional<std::string> ReplaceDurably(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return LastError();
    std::optional<std::string> failure = WriteSyncClose(fd, bytes);
    if (!failure && ::rename(temporary.c_str(), file.c_str()) != 0) failure = LastError();
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    return SyncFolderOf(file);
}

}  // namespace engine
