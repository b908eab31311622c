#include "app/autoplayer.h"

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"

namespace {

glm::vec2 ScreenCentre(const engine::Transform& transform) {
    if (auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) return rect->ScreenRect().Center();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {0, 0};
    glm::vec3 p = camera->WorldToScreenPoint(transform.Position());
    return {p.x, p.y};
}

// The panel's layout places its entries in the frames after it made them;
// until then they all stand at one place and a press could take any of them.
bool LaidOut(const UI::BuildPanel& panel) {
    const auto& entries = panel.Items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) return false;
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j] && ScreenCentre(entries[i]->GetTransform()) == ScreenCentre(entries[j]->GetTransform()))
                return false;
    }
    return true;
}

}  // namespace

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
    for (int i = 1; i <= 4; ++i) steps_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / 4.0f)});
    steps_.push_back({Kind::Up, to});
    for (int i = 0; i < 6; ++i) steps_.push_back({Kind::Wait, to});
}

void Autoplayer::PlanBuilding() {
    auto* panel = engine::FindObjectOfType<UI::BuildPanel>();
    if (!panel || !LaidOut(*panel)) return;
    for (const auto& entry : panel->Items()) {
        if (!entry || !entry->BlockTemplate()) continue;
        const auto& snap = entry->BlockTemplate()->PreferredSnapPoint();
        if (!snap || !snap->GetGameObject().ActiveSelf()) continue;  // none, or built on already
        PlanDrag(ScreenCentre(entry->GetTransform()), ScreenCentre(snap->GetTransform()));
        return;
    }
}

void Autoplayer::PlanPower() {
    auto* slider = engine::FindObjectOfType<engine::Slider>();
    if (!slider) return;
    glm::vec2 centre = ScreenCentre(slider->GetTransform());
    PlanDrag(centre, centre + glm::vec2(0.0f, 1.0f));
    for (int i = 0; i < 30; ++i) steps_.push_back({Kind::Wait, centre});
}

void Autoplayer::PlanResult() {
    auto& screen = UIRoot::Instance().ResultScreen();
    if (!screen || !screen->GetGameObject().ActiveInHierarchy()) return;
    auto* button = screen->GetGameObject().GetComponentInChildren<engine::Button>();
    if (!button) return;
    glm::vec2 centre = ScreenCentre(button->GetTransform());
    steps_.push_back({Kind::Down, centre});
    steps_.push_back({Kind::Up, centre});
    for (int i = 0; i < 30; ++i) steps_.push_back({Kind::Wait, centre});
}
