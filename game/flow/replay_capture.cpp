#include "game/flow/replay_capture.h"

#include "engine/base/errors.h"
#include "engine/core/objects.h"
#include "game/building/builder.h"
#include "game/levels/game_settings.h"
#include "game/levels/level_builder.h"

int CurrentCatalogueIndex() {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    GameSettings* settings = GameSettings::Instance();
    if (!level || !settings || !settings->LevelsSettings) return -1;
    return settings->LevelsSettings->Levels.FindScene(level->Scene.ScenePath());
}

std::string CurrentLevelName() {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    return level ? LevelBuilder::GetLevelName(level->Scene.ScenePath()) : std::string();
}

std::optional<ReplayCode> CaptureReplay(const BoardLayout& layout, float power) {
    const int index = CurrentCatalogueIndex();
    if (index < 0 || index >= ReplayCode::kMaxLevels) return std::nullopt;
    if (layout.SnapPoints().size() > static_cast<std::size_t>(ReplayCode::kMaxSnapPoints)) return std::nullopt;
    const std::vector<Placement> placements = layout.Placements();
    if (placements.size() != layout.SnapPoints().size()) return std::nullopt;
    ReplayCode code;
    code.levelIndex = index;
    code.fingerprint = layout.Fingerprint(CurrentLevelName());
    code.power = power;
    for (const Placement& p : placements) {
        if (p.entry >= ReplayCode::kMaxEntries) return std::nullopt;
        code.entries.push_back(p.entry);
    }
    return code;
}

void BuildReplayBoard(const ReplayCode& code, const std::string& text, const BoardLayout& layout) {
    const std::string level = "level " + std::to_string(code.levelIndex + 1);
    const auto otherLevel = [&](const std::string& why) {
        throw engine::Error("The replay code '" + text + "' is for another level: " + why + ".");
    };
    if (!code.IsFor(layout.Fingerprint(CurrentLevelName())) || code.entries.size() != layout.SnapPoints().size())
        otherLevel(level + " of this game is not the level it was made on");
    for (int entry : code.entries)
        if (entry >= static_cast<int>(layout.Templates().size())) otherLevel(level + " has fewer blocks than it names");
    Core::Builder* builder = engine::FindObjectOfType<Core::Builder>();
    if (!builder) throw engine::NullReferenceError("There is no Builder to build the replayed board with.");
    for (std::size_t i = 0; i < code.entries.size(); ++i) {
        Core::SnapPoint& point = *layout.SnapPoints()[i];
        builder->BuildOn(*layout.Templates()[static_cast<std::size_t>(code.entries[i])], point);
    }
}
