#pragma once
// What the result screen says about why a play was lost.

#include <string_view>

#include "game/ui/lose_reason.h"

namespace UI {

// "the ball fell into a hole" (Hole), "the ball left too many blocks"
// (ExitLimit), "the ball left the board" (LeftBoard, Stalled); "" for None.
std::string_view LoseReasonText(LoseReason reason) noexcept;

}  // namespace UI
