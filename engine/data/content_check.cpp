#include "engine/data/content_check.h"

#include <exception>
#include <map>

#include "engine/data/assets.h"
#include "engine/data/json_scene_loader.h"
#include "engine/data/kept_verdicts.h"
#include "engine/data/project.h"

namespace engine {
namespace {

std::vector<ContentFault>& FoundFaults() {
    static std::vector<ContentFault> faults;
    return faults;
}

struct Packaged {
    std::filesystem::path file;
    FileStamp stamp;  // the file as it was read
    KeptVerdicts verdicts;
    std::map<std::string, std::uint64_t, std::less<>> sound;  // the files it found no fault in
};

Packaged& ThePackaged() {
    static Packaged packaged;
    return packaged;
}

int& ScenesBuiltCount() {
    static int built = 0;
    return built;
}

bool IsScene(const std::string& path) {
    const auto& ext = JsonSceneLoader::kExtension;
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

FileStamp ProgramStamp() {
#ifdef __linux__
    return StampOfFile("/proc/self/exe");
#else
    return {};
#endif
}

// The files as they are now, each file's digest taken from `kept` while its
// stamp is unchanged (and read otherwise); false when some file could not be
// stamped or read, or the program has no stamp: nothing can be kept then.
bool DescribeFiles(const std::vector<std::string>& paths, const KeptVerdicts& kept, KeptVerdicts& now) {
    now.program = ProgramStamp();
    bool known = now.program.known;
    // Both lists are in path order: the kept entry of a path is found walking along.
    std::size_t next = 0;
    const auto keptEntry = [&](const std::string& path) -> const KeptFile* {
        while (next < kept.files.size() && kept.files[next].path < path) ++next;
        return next < kept.files.size() && kept.files[next].path == path ? &kept.files[next] : nullptr;
    };
    std::string file = Project::Root().native();
    if (!file.empty() && file.back() != '/') file += '/';
    const std::size_t rootLength = file.size();
    std::uint64_t key = DigestOf(std::to_string(static_cast<unsigned long long>(now.program.size)) + " " +
                                 std::to_string(static_cast<long long>(now.program.written.time_since_epoch().count())));
    now.files.reserve(paths.size());
    for (const std::string& path : paths) {
        file.resize(rootLength);
        file += path;
        KeptFile entry{path, StampOfFile(file.c_str()), 0};
        const KeptFile* before = keptEntry(path);
        if (before && SameKnownFile(before->stamp, entry.stamp)) {
            entry.digest = before->digest;
        } else {
            try {
                entry.digest = DigestOf(Project::ReadText(path));
            } catch (const std::exception&) {
                entry.read = false;
                known = false;
            }
        }
        known = known && entry.stamp.known;
        key = DigestOf(path, DigestOf(std::string_view(reinterpret_cast<const char*>(&entry.digest), sizeof entry.digest), key));
        now.files.push_back(std::move(entry));
    }
    now.key = key;
    return known;
}

// The scenes whose packaged verdicts stand: those whose bytes are the packaged
// ones, while every other file is exactly the packaged set (a scene stands on
// prefabs, settings and meshes, so any change among them builds every scene).
std::map<std::string_view, bool> StandingScenes(const KeptVerdicts& packaged, const KeptVerdicts& now) {
    std::map<std::string_view, bool> standing;
    if (packaged.files.empty()) return standing;
    std::map<std::string_view, std::uint64_t> digests;
    std::size_t packagedOthers = 0;
    for (const KeptFile& entry : packaged.files) {
        digests.emplace(entry.path, entry.digest);
        if (!IsScene(entry.path)) ++packagedOthers;
    }
    const auto same = [&](const KeptFile& entry) {
        const auto it = digests.find(entry.path);
        return entry.read && it != digests.end() && it->second == entry.digest;
    };
    std::size_t others = 0;
    for (const KeptFile& entry : now.files) {
        if (IsScene(entry.path)) continue;
        ++others;
        if (!same(entry)) return standing;
    }
    if (others != packagedOthers) return standing;
    for (const KeptFile& entry : now.files)
        if (IsScene(entry.path) && same(entry)) standing.emplace(entry.path, true);
    return standing;
}

}  // namespace

const std::vector<ContentFault>& ContentCheck::Run(const std::filesystem::path& keptVerdicts,
                                                 const std::filesystem::path& packagedVerdicts) {
    auto& faults = FoundFaults();
    faults.clear();
    ScenesBuiltCount() = 0;
    const std::vector<std::string> paths = Project::ListFiles("assets", "");

    KeptVerdicts kept, now;
    bool keep = false, reuse = false;
    if (!keptVerdicts.empty() || !packagedVerdicts.empty()) {
        if (!keptVerdicts.empty()) kept = KeptVerdicts::Read(keptVerdicts);
        keep = DescribeFiles(paths, kept, now) && !keptVerdicts.empty();
        reuse = keep && kept.program.known && SameKnownFile(kept.program, now.program) && kept.key == now.key;
    }
    std::map<std::string_view, const ContentFault*> keptFaults;
    if (reuse)
        for (const ContentFault& fault : kept.faults) keptFaults.emplace(fault.file, &fault);
    std::map<std::string_view, bool> standing;
    const Packaged* vouching = nullptr;
    if (!reuse && !packagedVerdicts.empty()) {
        UsePackaged(packagedVerdicts);  // read again only if the file changed since
        vouching = &ThePackaged();
        const KeptVerdicts& packaged = vouching->verdicts;
        standing = StandingScenes(packaged, now);
        for (const ContentFault& fault : packaged.faults)
            if (standing.count(fault.file)) keptFaults.emplace(fault.file, &fault);
    }
    // An asset known sound, with these very bytes, by the run whose verdicts are
    // reused or by the build: nothing to find in it now, and it loads at its
    // first use (a level's scenes load what they use while the level loads).
    const auto known = [&](std::size_t i) {
        if (reuse) return !keptFaults.count(paths[i]);
        if (!vouching || i >= now.files.size() || !now.files[i].read) return false;
        const auto it = vouching->sound.find(paths[i]);
        return it != vouching->sound.end() && it->second == now.files[i].digest;
    };

    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (IsScene(path) && (reuse || standing.count(path))) {
            // The same bytes as a run (or the build) that built it: its verdict stands.
            if (const auto it = keptFaults.find(path); it != keptFaults.end()) faults.push_back(*it->second);
            continue;
        }
        try {
            if (IsScene(path)) {
                ++ScenesBuiltCount();
                JsonSceneLoader::CheckSceneFile(path);
            } else if (Assets::CanLoad(path) && !known(i)) {
                Assets::LoadObject(path);
            }
        } catch (const std::exception& e) {
            faults.push_back(ContentFault{path, e.what()});
        }
    }

    if (keep) {
        // Kept again when anything differs from the file, stamps included (so the next run reads no file).
        bool same = reuse && kept.files.size() == now.files.size();
        for (std::size_t i = 0; same && i < now.files.size(); ++i)
            same = kept.files[i].path == now.files[i].path && SameKnownFile(kept.files[i].stamp, now.files[i].stamp);
        if (!same) {
            now.faults = faults;
            now.Write(keptVerdicts);
        }
    }
    return faults;
}

void ContentCheck::UsePackaged(const std::filesystem::path& packagedVerdicts) {
    Packaged& packaged = ThePackaged();
    const FileStamp stamp = packagedVerdicts.empty() ? FileStamp{} : StampOfFile(packagedVerdicts);
    if (!packagedVerdicts.empty() && packaged.file == packagedVerdicts && SameKnownFile(packaged.stamp, stamp)) return;
    packaged = Packaged{packagedVerdicts, stamp, {}, {}};
    if (packagedVerdicts.empty()) return;
    packaged.verdicts = KeptVerdicts::Read(packagedVerdicts);
    for (const KeptFile& entry : packaged.verdicts.files) packaged.sound.emplace(entry.path, entry.digest);
    for (const ContentFault& fault : packaged.verdicts.faults) packaged.sound.erase(fault.file);
}

bool ContentCheck::Vouches(std::string_view path, std::string_view bytes) {
    const Packaged& packaged = ThePackaged();
    const auto it = packaged.sound.find(path);
    return it != packaged.sound.end() && it->second == DigestOf(bytes);
}

bool ContentCheck::MakePackaged(const std::filesystem::path& file) {
    const std::vector<ContentFault> faults = Run();
    KeptVerdicts made;
    DescribeFiles(Project::ListFiles("assets", ""), {}, made);
    made.program = {};
    made.faults = faults;
    return made.Write(file);
}

const ContentFault* ContentCheck::FaultOf(std::string_view path) {
    for (const ContentFault& fault : FoundFaults())
        if (fault.file == path) return &fault;
    return nullptr;
}

const std::vector<ContentFault>& ContentCheck::Faults() { return FoundFaults(); }

void ContentCheck::Clear() { FoundFaults().clear(); }

int ContentCheck::ScenesBuilt() { return ScenesBuiltCount(); }

}  // namespace engine
