#include "game/ui/level_label.h"

#include "engine/ui/text.h"
#include "game/levels/player_data.h"

namespace UI {

void LevelLabel::Start() { label->SetText(prefix + std::to_string(PlayerData::Instance().CurrentLevel())); }

void LevelLabel::Reflect(engine::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("prefix", prefix);
}

}  // namespace UI
