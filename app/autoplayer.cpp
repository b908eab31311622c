/*
 * Feeds pointer events to the scripted input from a queue, at most one step per Update. When the
 * queue is empty, Update looks at the game's state and plans the next gesture, whose first step
 * goes out on the following call.
 */
#include "app/autoplayer.h"

#include "app/play_targets.h"
#include "engine/core/objects.h"
#include "engine/input/scripted_input.h"
#include "game/flow/game_root.h"

void Autoplayer::Update() {
    if (!steps_.empty()) {
        Step step = steps_.front();
        steps_.pop_front();
        switch (step.kind) {
            case Kind::Down: input_.PointerDown(step.position); break;
            case Kind::Move: input_.PointerMove(step.position); break;
            case Kind::Up: input_.PointerUp(step.position); break;
            case Kind::Wait: break;
        }
        return;
    }
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    if (!root) return;
    switch (root->CurrentState()) {
        case GameStates::Building: PlanBuilding(); break;
        case GameStates::PowerSelect: PlanPower(); break;
        case GameStates::Finish: PlanResult(); break;
        default: break;
    }
}

void Autoplayer::PlanDrag(glm::vec2 from, glm::vec2 to) {
    steps_.push_back({Kind::Down, from});
    // Four equal moves, the last exactly on the target: a drag from 0 to 100 passes 25, 50, 75 and
    // 100.
    for (int i = 1; i <= 4; ++i) steps_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / 4.0f)});
    steps_.push_back({Kind::Up, to});
    for (int i = 0; i < 6; ++i) steps_.push_back({Kind::Wait, to});
}

void Autoplayer::PlanBuilding() {
    std::optional<PlannedDrag> drag = NextPanelDrag();
    // After a wrong drop no entry's own cell may be free while other cells are.
    if (mistakePercent_ > 0 && (!drag || static_cast<int>(random_() % 100) < mistakePercent_)) {
        if (auto stray = StrayPanelDrag(static_cast<unsigned>(random_() % 1024))) drag = stray;
    }
    if (drag) PlanDrag(drag->from, drag->to);
}

void Autoplayer::PlanPower() {
    auto slider = PowerSliderRect();
    if (!slider) return;
    glm::vec2 centre = slider->Center();
    PlanDrag(centre, centre + glm::vec2(0.0f, 1.0f));
    // These come after PlanDrag's own 6 waits, so 36 updates pass before the state is read again.
    for (int i = 0; i < 30; ++i) steps_.push_back({Kind::Wait, centre});
}

void Autoplayer::PlanResult() {
    auto centre = ResultButtonCentre();
    if (!centre) return;
    steps_.push_back({Kind::Down, *centre});
    steps_.push_back({Kind::Up, *centre});
    for (int i = 0; i < 30; ++i) steps_.push_back({Kind::Wait, *centre});
}
