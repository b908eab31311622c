#include "engine/data/project.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

}  // namespace

fs::path Project::Root() {
    if (Override().empty()) Override() = FindRoot();
    return Override();
}

void Project::SetRoot(fs::path root) { Override() = std::move(root); }

fs::path Project::Resolve(std::string_view projectPath) { return Root() / fs::path(std::string(projectPath)); }

std::string Project::ReadText(std::string_view projectPath) {
    std::ifstream in(Resolve(projectPath), std::ios::binary);
    if (!in) throw DataError(std::string(projectPath), "", "the file cannot be opened; check that it is packaged");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw DataError(std::string(projectPath), "", "the file cannot be read");
    return text.str();
}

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
    const std::size_t below = dir.native().size() + (dir.native().ends_with('/') ? 0 : 1);
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string& full = it->path().native();
        if (full.size() < below + extension.size() ||
            full.compare(full.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        out.push_back(prefix + full.substr(below));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
