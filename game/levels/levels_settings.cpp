#include "game/levels/levels_settings.h"

#include <algorithm>

LevelData& LevelsSettings::Item(int levelId) { return Levels.at(static_cast<std::size_t>(std::max(levelId - 1, 0))); }

void LevelsSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("Levels", Levels);
    v.Field("groundMeshTemplate", groundMeshTemplate);
    v.Field("GroundMaterials", GroundMaterials);
}
