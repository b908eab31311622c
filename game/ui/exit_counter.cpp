#include "game/ui/exit_counter.h"

#include <algorithm>
#include <string>

#include "engine/core/objects.h"
#include "engine/ui/text.h"
#include "game/ball/ball.h"
#include "game/flow/game_root.h"
#include "game/levels/level_builder.h"
#include "game/levels/level_data.h"

namespace UI {

int ExitCounter::Remaining() {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    if (!level || !root || !root->Ball()) return -1;
    return std::max(0, level->Height - root->Ball()->BlocksLeft());
}

void ExitCounter::Update() {
    const int remaining = Remaining();
    if (remaining == shown_ || !label) return;
    shown_ = remaining;
    label->SetText(remaining < 0 ? std::string() : std::to_string(remaining));
    label->SetColor(remaining <= 1 ? lastColor : color);
}

void ExitCounter::Reflect(engine::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("color", color);
    v.Field("lastColor", lastColor);
}

}  // namespace UI
