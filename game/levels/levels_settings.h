#pragma once
// The level catalogue: list order is the play order of the first cycle.

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"

class LevelsSettings : public engine::SettingsAsset {
    DEFLECT_TYPE(LevelsSettings)
public:
    // Read entry by entry when asked for, from a file whose check stands.
    LevelList Levels;
    // Content no code reads: the ground mesh and its materials.
    engine::Ref<engine::Object> groundMeshTemplate;
    std::vector<engine::Ref<engine::Object>> GroundMaterials;

    int Count() const { return static_cast<int>(Levels.size()); }
    // The entry of the 1-based level number; 0 and below give the first entry;
    // a number above Count() raises std::out_of_range.
    LevelData& Item(int levelId);

    void Reflect(engine::FieldVisitor& v) override;
    std::string_view LazyList() const override { return "Levels"; }
    void TakeLazyList(engine::LazyListSource source) override;
    // At least one level; each names its scene and its location.
    void CheckValues(std::vector<engine::FieldFault>& faults) const override;
};
