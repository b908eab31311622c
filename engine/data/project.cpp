#include "engine/data/project.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/data/data_error.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

fs::path& Override() {
    static fs::path root;
    return root;
}

fs::path SearchUp(fs::path from) {
    std::error_code ec;
    for (fs::path p = from; !p.empty(); p = p.parent_path()) {
        if (fs::is_directory(p / "assets", ec)) return p;
        if (p == p.parent_path()) break;
    }
    return {};
}

fs::path FindRoot() {
    if (const char* env = std::getenv("DEFLECT_PROJECT_DIR"); env && *env) return env;
    std::error_code ec;
    if (auto found = SearchUp(fs::current_path(ec)); !found.empty()) return found;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (auto found = SearchUp(exe.parent_path()); !found.empty()) return found;
    }
    return fs::current_path(ec);
}

// Reads `fd` from where it stands into `text` from its start, then closes it
// and trims `text` to the bytes read. With `grow` the string grows until the
// end of the file; without, at most its present size is read. A failed read
// closes `fd` too and throws as Project::ReadText does.
void ReadAndClose(int fd, std::string& text, bool grow, std::string_view projectPath) {
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (!grow) break;
            text.resize(text.size() < 4096 ? 4096 : text.size() * 2);
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw DataError(std::string(projectPath), "", "the file cannot be read");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
}

}  // namespace

fs::path Project::Root() {
    if (Override().empty()) Override() = FindRoot();
    return Override();
}

void Project::SetRoot(fs::path root) { Override() = std::move(root); }

fs::path Project::Resolve(std::string_view projectPath) { return Root() / fs::path(std::string(projectPath)); }

std::string Project::ReadText(std::string_view projectPath) {
    const fs::path file = Resolve(projectPath);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw DataError(std::string(projectPath), "", "the file cannot be opened; check that it is packaged");
    // One read of the file's size into the string itself (the size is a hint:
    // the file may grow or shrink while it is read).
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) text.resize(static_cast<std::size_t>(info.st_size));
    ReadAndClose(fd, text, true, projectPath);
    return text;
}

std::string Project::ReadStart(std::string_view projectPath, std::size_t maxBytes, std::uintmax_t& fileSize) {
    const fs::path file = Resolve(projectPath);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw DataError(std::string(projectPath), "", "the file cannot be opened; check that it is packaged");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        ::close(fd);
        throw DataError(std::string(projectPath), "", "the file cannot be read");
    }
    fileSize = static_cast<std::uintmax_t>(info.st_size);
    std::string text(std::min<std::uintmax_t>(maxBytes, fileSize), '\0');
    ReadAndClose(fd, text, false, projectPath);
    return text;
}

namespace {

// Adds the regular files under `dir` (a file system path ending in '/'),
// as `prefix` followed by their path below `dir`, whose names end with
// `extension`. Symbolic links to files count; links to folders are not
// followed (as a recursive directory iterator does by default). Folders that
// cannot be read are skipped.
void AddFiles(const std::string& dir, const std::string& prefix, std::string_view extension,
              std::vector<std::string>& out) {
    DIR* stream = ::opendir(dir.c_str());
    if (!stream) return;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            const std::string full = dir + std::string(name);
            struct stat info {};
            if (::lstat(full.c_str(), &info) != 0) continue;
            const bool link = S_ISLNK(info.st_mode);
            if (link && ::stat(full.c_str(), &info) != 0) continue;
            type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) && !link ? DT_DIR : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            AddFiles(dir + std::string(name) + "/", prefix + std::string(name) + "/", extension, out);
        } else if (type == DT_REG && name.size() >= extension.size() &&
                   name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            out.push_back(prefix + std::string(name));
        }
    }
    ::closedir(stream);
}

}  // namespace

std::vector<std::string> Project::ListFiles(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path dir = Resolve(folder);
    if (!fs::is_directory(dir, ec)) return out;
    // A path below `dir` is `dir`, a separator and the rest: the folder's
    // project path and that rest make its project path, with no file system
    // call to make it relative.
    std::string prefix = fs::path(std::string(folder)).lexically_normal().generic_string();
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::string start = dir.native();
    if (!start.ends_with('/')) start += '/';
    AddFiles(start, prefix, extension, out);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
