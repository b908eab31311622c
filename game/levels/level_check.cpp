#include "game/levels/level_check.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/data/file_stamp.h"
#include "engine/data/parsed_files.h"
#include "game/board/level_reader.h"

namespace {

struct Verdict {
    int exitLimit = 0;
    std::string name;
    std::string faults;
    std::vector<std::pair<std::string, engine::FileStamp>> files;  // every file read, as it was
};

std::map<std::string, Verdict>& Verdicts() {
    static std::map<std::string, Verdict> verdicts;
    return verdicts;
}

bool StillHolds(const Verdict& verdict, int exitLimit, const std::string& name) {
    if (verdict.exitLimit != exitLimit || verdict.name != name) return false;
    for (const auto& [path, stamp] : verdict.files)
        if (!engine::SameKnownFile(stamp, engine::StampOf(path))) return false;
    return true;
}

}  // namespace

std::string LevelCheck::BoardFaults(const std::string& scenePath, int exitLimit, const std::string& name) {
    auto& verdicts = Verdicts();
    auto kept = verdicts.find(scenePath);
    if (kept != verdicts.end() && StillHolds(kept->second, exitLimit, name)) return kept->second.faults;

    Verdict verdict{exitLimit, name, {}, {}};
    bool everyFileRead = true;
    // The files come parsed from the run's parsed-file cache, which the scene loads share.
    const Puzzle::ProjectDocumentReader read = [&](const std::string& path,
                                                   std::string& error) -> std::shared_ptr<const nlohmann::json> {
        // Stamped before reading: a file changed while it is read differs at the next check.
        verdict.files.emplace_back(path, engine::StampOf(path));
        try {
            return engine::ParsedFiles::Get(path);
        } catch (const engine::Error& e) {
            everyFileRead = false;
            error = std::string("cannot be read (") + e.what() + ")";
            return nullptr;
        }
    };
    const Puzzle::LevelReading reading = Puzzle::ReadLevel(read, scenePath, exitLimit, name);
    if (!reading.faults.empty()) verdict.faults = Puzzle::BoardFaultMessage(reading);
    std::string faults = verdict.faults;
    if (everyFileRead && reading.fileFaults.empty()) verdicts.insert_or_assign(scenePath, std::move(verdict));
    else verdicts.erase(scenePath);
    return faults;
}

void LevelCheck::Clear() { Verdicts().clear(); }
