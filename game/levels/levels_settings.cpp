#include "game/levels/levels_settings.h"

#include <algorithm>

void LevelsSettings::TakeLazyList(engine::LazyListSource source) {
    Levels.ReadLater(std::move(source.text), std::move(source.elements), std::move(source.file), std::move(source.pointer));
}

LevelData& LevelsSettings::Item(int levelId) { return Levels.at(static_cast<std::size_t>(std::max(levelId - 1, 0))); }

void LevelsSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("Levels", Levels.All());
    v.Field("groundMeshTemplate", groundMeshTemplate);
    v.Field("GroundMaterials", GroundMaterials);
}
