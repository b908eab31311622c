#include "game/building/build_state.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/tasks/wait.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder_tutorial.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/levels/player_data.h"
#include "game/ui/ui_root.h"

namespace {
// The panel entry the tutorial demonstrates: the second one.
constexpr std::size_t kTutorialEntry = 1;
}  // namespace

void BuildState::RegisterInjection(DependencyInjection::Registrar<BuildState>& registrar) {
    registrar.Inject<&BuildState::exitToken>("exitToken");
}

void BuildState::OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase>) {
    if (PlayerData::Instance().CurrentLevel() == 1) ShowTutorial(kTutorialDelay);
    WaitForFullBoard(exitToken);
}

std::shared_ptr<Orvane::StateMachine::ExitDataBase> BuildState::OnExited() {
    // The hand belongs to Building: a board that filled up before the
    // tutorial's delay ran out (restored, or played from a replay code) must
    // not bring it up in the next phase, nor leave it looping there.
    if (itemSelectedToken) {
        itemSelectedToken->Cancel();
        StopListening();
        if (auto* tutorial = engine::FindObjectOfType<BuilderTutorial>()) tutorial->Hide();
    }
    return nullptr;
}

bool BuildState::IsBoardFull(const std::vector<engine::Ref<Core::SnapPoint>>& snapPoints) {
    for (const auto& point : snapPoints)
        if (const Core::SnapPoint* live = point.Get(); live && live->IsFree()) return false;
    return true;
}

engine::Task BuildState::WaitForFullBoard(engine::CancellationToken token) {
    const bool full = co_await engine::WaitUntil([] { return IsBoardFull(GameRoot::Instance().SnapPoints()); }, token);
    if (!full) co_return;
    GameRoot::Instance().Fire(GameTriggers::Built);
}

void BuildState::ShowTutorial(float delay) {
    itemSelectedToken = engine::CancellationTokenSource::CreateLinked({DestroyCancellationToken()});
    itemSelected_ = UIRoot::Instance().BuildPanel()->ItemSelected().Subscribe(
        engine::Action::Method<&BuildState::OnBuildItemSelected>(this));
    ShowTutorialAfter(delay, itemSelectedToken->Token());
}

engine::Task BuildState::ShowTutorialAfter(float delay, engine::CancellationToken token) {
    if (!co_await engine::Delay(static_cast<int>(delay * 1000.0f), token)) co_return;
    const auto& entries = UIRoot::Instance().BuildPanel()->Items();
    if (entries.size() <= kTutorialEntry)
        throw engine::Error("The builder tutorial shows the build panel's second entry, but the panel has " +
                            std::to_string(entries.size()) + "; give level 1 at least two buildable blocks.");
    const UI::BuildItem& entry = *entries[kTutorialEntry];
    BuilderTutorial::Instance().Show(entry.GetTransform().Position(), *entry.BlockTemplate());
}

void BuildState::OnBuildItemSelected() {
    if (itemSelectedToken) itemSelectedToken->Cancel();
    StopListening();
    BuilderTutorial::Instance().Hide();
}

void BuildState::StopListening() { itemSelected_.Reset(); }
