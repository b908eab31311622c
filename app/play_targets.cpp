/*
 * Finds screen points for scripted presses and drags by searching the live scene anew on each
 * call, with nothing kept in between. The two panel drags first ask LaidOut whether the build
 * panel has settled, then pair a panel entry with a snap point; the other functions look up one
 * interface element and check that it is showing or at rest. ScreenCentre brings interface and
 * world objects into the same screen pixels, so both ends of a drag can be compared. An empty
 * result means "not now", and the caller may ask again after a later frame.
 */
#include "app/play_targets.h"

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "engine/ui/toggle.h"
#include "game/ui/music_switcher.h"
#include "game/ui/result_screen.h"
#include "game/ui/settings_panel.h"
#include "game/ui/slide_in.h"
#include "game/ui/ui_root.h"

namespace {

// Interface objects already have a rectangle on the screen; other objects are projected through
// the main camera and their depth is dropped. With no main camera the result is (0, 0).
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
    // Still coming in: its entries are not where they will stay.
    if (const auto* slide = panel.GetGameObject().GetComponent<UI::SlideIn>(); slide && slide->IsMoving()) return false;
    // Two entries at exactly the same centre mean that the layout has not run yet. An empty list
    // passes, and the callers then find nothing to drag.
    const auto& entries = panel.Items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) return false;
        // Starting at i + 1 compares each pair once: three entries give (0,1), (0,2) and (1,2). A
        // null entry at j is skipped here because the outer loop rejects it when it gets there.
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j] && ScreenCentre(entries[i]->GetTransform()) == ScreenCentre(entries[j]->GetTransform()))
                return false;
    }
    return true;
}

}  // namespace

std::optional<PlannedDrag> NextPanelDrag() {
    auto* panel = engine::FindObjectOfType<UI::BuildPanel>();
    if (!panel || !LaidOut(*panel)) return std::nullopt;
    // The panel's order decides: the first entry with a block and an active snap point wins. An
    // inactive snap point counts as a cell already used.
    for (const auto& entry : panel->Items()) {
        if (!entry || !entry->BlockTemplate()) continue;
        const auto& snap = entry->BlockTemplate()->PreferredSnapPoint();
        if (!snap || !snap->GetGameObject().ActiveSelf()) continue;  // none, or built on already
        return PlannedDrag{ScreenCentre(entry->GetTransform()), ScreenCentre(snap->GetTransform())};
    }
    return std::nullopt;
}

std::optional<PlannedDrag> StrayPanelDrag(unsigned choice) {
    auto* panel = engine::FindObjectOfType<UI::BuildPanel>();
    if (!panel || !LaidOut(*panel)) return std::nullopt;
    const UI::BuildItem* taken = nullptr;
    for (const auto& entry : panel->Items()) {
        if (!entry || !entry->BlockTemplate()) continue;
        // The first entry with a block is the fallback, replaced as soon as an entry with its own
        // cell free turns up. If A's cell is taken and B's is free, taken is first A, then B, and
        // the search stops.
        if (!taken) taken = entry.Get();
        const auto& snap = entry->BlockTemplate()->PreferredSnapPoint();
        if (snap && snap->GetGameObject().ActiveSelf()) {
            taken = entry.Get();
            break;
        }
    }
    if (!taken) return std::nullopt;
    // A block may have no snap point of its own; then each active one counts as a stray target.
    const auto& own = taken->BlockTemplate()->PreferredSnapPoint();
    std::vector<const Core::SnapPoint*> others;
    for (const Core::SnapPoint* snap : engine::FindObjectsOfType<Core::SnapPoint>()) {
        if (snap->GetGameObject().ActiveSelf() && !(own && own.Get() == snap)) others.push_back(snap);
    }
    if (others.empty()) return std::nullopt;
    // The empty check above keeps the modulo from dividing by zero. With three cells, choice 7
    // takes index 1; which cell that is depends on the order in which the search returned them.
    const Core::SnapPoint* target = others[choice % others.size()];
    return PlannedDrag{ScreenCentre(taken->GetTransform()), ScreenCentre(target->GetTransform())};
}

// The walk starts at the slider itself and goes up through its parents, because a SlideIn on an
// ancestor moves the slider along with it.
std::optional<engine::Rect> PowerSliderRect() {
    auto* slider = engine::FindObjectOfType<engine::Slider>();
    if (!slider) return std::nullopt;
    auto* rect = dynamic_cast<const engine::RectTransform*>(&slider->GetTransform());
    if (!rect) return std::nullopt;
    // Still coming in from the edge: not where it stays.
    for (const engine::Transform* t = rect; t; t = t->Parent())
        if (const auto* slide = t->GetGameObject().GetComponent<UI::SlideIn>(); slide && slide->IsMoving()) return std::nullopt;
    return rect->ScreenRect();
}

// The screen object can exist while hidden, so its active state, parents included, decides whether
// there is a button to press.
std::optional<glm::vec2> ResultButtonCentre() {
    auto& screen = UIRoot::Instance().ResultScreen();
    if (!screen || !screen->GetGameObject().ActiveInHierarchy()) return std::nullopt;
    auto* button = screen->GetGameObject().GetComponentInChildren<engine::Button>();
    if (!button) return std::nullopt;
    return ScreenCentre(button->GetTransform());
}

std::optional<glm::vec2> SettingsGearCentre() {
    auto* panel = engine::FindObjectOfType<UI::SettingsPanel>();
    // The gear is found by its object name, so renaming that object in the scene makes this
    // function return nothing.
    engine::Transform* gear = panel ? panel->GetTransform().Find("Gear Button") : nullptr;
    if (!gear || !gear->GetGameObject().ActiveInHierarchy()) return std::nullopt;
    return ScreenCentre(*gear);
}

std::optional<glm::vec2> MusicSwitchCentre() {
    auto* panel = engine::FindObjectOfType<UI::SettingsPanel>();
    auto* music = engine::FindObjectOfType<MusicSwitcher>();
    // Open and at rest: while it slides in, the switch is not where it stays.
    if (!panel || !panel->IsOpen() || panel->IsMoving() || !music) return std::nullopt;
    auto* toggle = music->GetGameObject().GetComponent<engine::Toggle>();
    if (!toggle) return std::nullopt;
    return ScreenCentre(toggle->GetTransform());
}
