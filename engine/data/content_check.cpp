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
    std::map<std::string_view, const KeptFile*> before;
    for (const KeptFile& entry : kept.files) before.emplace(entry.path, &entry);
    std::uint64_t key = DigestOf(std::to_string(static_cast<unsigned long long>(now.program.size)) + " " +
                                 std::to_string(static_cast<long long>(now.program.written.time_since_epoch().count())));
    now.files.reserve(paths.size());
    for (const std::string& path : paths) {
        KeptFile entry{path, StampOf(path), 0};
        const auto it = before.find(path);
        if (it != before.end() && SameKnownFile(it->second->stamp, entry.stamp)) {
            entry.digest = it->second->digest;
        } else {
            try {
                entry.digest = DigestOf(Project::ReadText(path));
            } catch (const std::exception&) {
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

}  // namespace

const std::vector<ContentFault>& ContentCheck::Run(const std::filesystem::path& keptVerdicts) {
    auto& faults = FoundFaults();
    faults.clear();
    ScenesBuiltCount() = 0;
    const std::vector<std::string> paths = Project::ListFiles("assets", "");

    KeptVerdicts kept, now;
    bool keep = false, reuse = false;
    if (!keptVerdicts.empty()) {
        kept = KeptVerdicts::Read(keptVerdicts);
        keep = DescribeFiles(paths, kept, now);
        reuse = keep && kept.program.known && SameKnownFile(kept.program, now.program) && kept.key == now.key;
    }
    std::map<std::string_view, const ContentFault*> keptFaults;
    if (reuse)
        for (const ContentFault& fault : kept.faults) keptFaults.emplace(fault.file, &fault);

    for (const std::string& path : paths) {
        if (IsScene(path) && reuse) {
            // Nothing changed since a run that built it: its verdict stands.
            if (const auto it = keptFaults.find(path); it != keptFaults.end()) faults.push_back(*it->second);
            continue;
        }
        try {
            if (IsScene(path)) {
                ++ScenesBuiltCount();
                JsonSceneLoader::CheckSceneFile(path);
            } else if (Assets::CanLoad(path)) {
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

const ContentFault* ContentCheck::FaultOf(std::string_view path) {
    for (const ContentFault& fault : FoundFaults())
        if (fault.file == path) return &fault;
    return nullptr;
}

const std::vector<ContentFault>& ContentCheck::Faults() { return FoundFaults(); }

void ContentCheck::Clear() { FoundFaults().clear(); }

int ContentCheck::ScenesBuilt() { return ScenesBuiltCount(); }

}  // namespace engine
