#include "game/ui/replay_code_label.h"

#include "engine/core/objects.h"
#include "engine/ui/text.h"
#include "game/flow/game_root.h"

namespace UI {

void ReplayCodeLabel::Update() {
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    const std::string code = root ? root->ReplayCode() : std::string();
    if (code == shown_ || !label) return;
    shown_ = code;
    label->SetText(code.empty() ? std::string() : std::string(kCaption) + "\n" + code);
}

void ReplayCodeLabel::Reflect(engine::FieldVisitor& v) { v.Field("label", label); }

}  // namespace UI
