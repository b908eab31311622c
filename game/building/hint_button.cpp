#include "game/building/hint_button.h"

#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_options.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/builder_tutorial.h"
#include "game/flow/game_root.h"
#include "game/flow/hint_planner.h"
#include "game/flow/level_solutions.h"
#include "game/levels/player_data.h"
#include "game/ui/ui_root.h"

namespace {
using BlockListener = engine::Delegate<void(Core::BuildableItem&)>;
}  // namespace

void HintButton::Start() {
    if (button) clicked_ = button->OnClick().Subscribe(engine::Action::Method<&HintButton::OnHintPressed>(this));
    builder_ = engine::FindObjectOfType<Core::Builder>();
    if (builder_) built_ = builder_->BlockBuilt().Subscribe(BlockListener::Method<&HintButton::OnBlockBuilt>(this));
    SetOffered(false);
}

void HintButton::Update() {
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    const bool building = root && root->CurrentState() == GameStates::Building;
    if (!building && hint_) HideHand();
    const int snapPoints = root ? static_cast<int>(root->SnapPoints().size()) : 0;
    SetOffered(building && PlayerData::Instance().LoseStrick() >= kLossesBeforeHint && hintsShown_ < HintsAllowed(snapPoints));
}

void HintButton::OnHintPressed() {
    if (!offered_) return;
    const BoardLayout layout = BoardLayout::Current();
    const std::optional<Placement> next =
        NextHint(LevelSolutions(layout), layout.Placements(), static_cast<int>(layout.SnapPoints().size()));
    if (!next) return;
    const auto& entries = UIRoot::Instance().BuildPanel()->Items();
    BuilderTutorial& hand = BuilderTutorial::Instance();
    hand.Hide();
    hand.Show(entries.at(static_cast<std::size_t>(next->entry))->GetTransform().Position(),
              *layout.SnapPoints()[static_cast<std::size_t>(next->snapPoint)]);
    hint_ = next;
    ++hintsShown_;
}

void HintButton::OnBlockBuilt(Core::BuildableItem& block) {
    if (!hint_) return;
    const BoardLayout layout = BoardLayout::Current();
    if (layout.SnapPointIndex(block.BuiltPoint().Get()) == hint_->snapPoint) HideHand();
}

void HintButton::HideHand() {
    hint_.reset();
    if (BuilderTutorial* hand = engine::FindObjectOfType<BuilderTutorial>()) hand->Hide();
}

int HintButton::HintsAllowed(int snapPoints) noexcept { return snapPoints <= 1 ? snapPoints : snapPoints - 1; }

void HintButton::SetOffered(bool offered) {
    const bool appears = offered && !offered_;
    offered_ = offered;
    if (appears) {
        // A short pulse that draws the eye to the button as it comes.
        engine::Transform& t = GetTransform();
        t.SetLocalScale(glm::vec3(1.0f));
        engine::TransformTweens::Scale(t, kPulseScale, kPulseDuration)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(kPulseLoops, engine::LoopType::Yoyo);
    }
    if (!group) return;
    group->SetAlpha(offered ? 1.0f : 0.0f);
    group->SetInteractable(offered);
    group->SetBlocksRaycasts(offered);
}

void HintButton::Reflect(engine::FieldVisitor& v) {
    v.Field("group", group);
    v.Field("button", button);
}
