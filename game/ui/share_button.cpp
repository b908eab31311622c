#include "game/ui/share_button.h"

#include "engine/core/engine.h"
#include "engine/core/objects.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/flow/game_root.h"

namespace UI {

void ShareButton::Start() {
    if (button) clicked_ = button->OnClick().Subscribe(engine::Action::Method<&ShareButton::OnSharePressed>(this));
}

void ShareButton::Update() {
    ShowClipboardAnswer();
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    const std::string& code = root ? root->ReplayCode() : code_;
    if (root && code == code_) return;
    code_ = root ? code : std::string();
    answerDue_ = false;
    const bool shown = !code_.empty();
    if (group) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetInteractable(shown);
        group->SetBlocksRaycasts(shown);
    }
    if (label) label->SetText(shareText);
}

void ShareButton::OnSharePressed() {
    if (code_.empty()) return;
    answerDue_ = engine::Engine::Current().GetPlatform().SetClipboardText(code_);
    if (!answerDue_) {
        if (label) label->SetText(failedText);
        return;
    }
    ShowClipboardAnswer();
}

void ShareButton::ShowClipboardAnswer() {
    if (!answerDue_) return;
    const engine::ClipboardWrite answer = engine::Engine::Current().GetPlatform().LastClipboardWrite();
    if (answer == engine::ClipboardWrite::Pending) return;
    answerDue_ = false;
    if (label) label->SetText(answer == engine::ClipboardWrite::Copied ? copiedText : failedText);
}

void ShareButton::Reflect(engine::FieldVisitor& v) {
    v.Field("group", group);
    v.Field("button", button);
    v.Field("label", label);
    v.Field("shareText", shareText);
    v.Field("copiedText", copiedText);
    v.Field("failedText", failedText);
}

}  // namespace UI
