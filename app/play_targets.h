#pragma once
// Where a player's finger goes next in the running game, in screen pixels
// (bottom-left origin): the page's browser test reads them to play by touch.
// Each is empty when the game is not at that point (no panel entry left to
// place, no slider or result button on screen).

#include <optional>

#include <glm/vec2.hpp>

#include "engine/ui/rect.h"

struct PlannedDrag {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};

// Building: the first panel entry whose block's own cell is still free, and
// that cell; nothing until the panel has laid its entries out and come in.
std::optional<PlannedDrag> NextPanelDrag();
// Building, for an autoplayer that errs: the entry NextPanelDrag would take
// (the first entry when none has its own cell free) dragged to a free cell
// that is not its own, the `choice`-th of them (modulo their count); nothing
// when there is no such cell.
std::optional<PlannedDrag> StrayPanelDrag(unsigned choice);
// The power slider's screen rectangle, while one is active and at rest.
std::optional<engine::Rect> PowerSliderRect();
// The result screen's continue button, while the screen shows.
std::optional<glm::vec2> ResultButtonCentre();
// The settings gear, and the music switch while the settings panel is open.
std::optional<glm::vec2> SettingsGearCentre();
std::optional<glm::vec2> MusicSwitchCentre();
