#include "game/building/play_button.h"

#include "engine/ui/canvas_group.h"
#include "game/building/build_state.h"
#include "game/flow/game_root.h"

void PlayButton::LateUpdate() {
    GameRoot& root = GameRoot::Instance();
    const bool shown = root.CurrentState() == GameStates::Building && BuildState::IsBoardFull(root.SnapPoints());
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

void PlayButton::Reflect(engine::FieldVisitor& v) { v.Field("group", group); }
