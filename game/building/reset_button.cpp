#include "game/building/reset_button.h"

#include "engine/core/objects.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/building/builder.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"

namespace Core {

void ResetButton::Start() {
    builder_ = engine::FindObjectOfType<Builder>();
    if (button) clicked_ = button->OnClick().Subscribe(engine::Action::Method<&ResetButton::OnResetPressed>(this));
    SetShown(false);
}

void ResetButton::Update() {
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    bool anyBuilt = false;
    if (root && root->CurrentState() == GameStates::Building)
        for (const auto& point : root->SnapPoints())
            if (point && !point->IsFree()) anyBuilt = true;
    SetShown(anyBuilt && builder_ && !builder_->Target());
}

void ResetButton::OnResetPressed() {
    if (shown_ && builder_) builder_->TakeAllOff();
}

void ResetButton::SetShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

void ResetButton::Reflect(engine::FieldVisitor& v) {
    v.Field("group", group);
    v.Field("button", button);
}

}  // namespace Core
