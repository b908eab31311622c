#pragma once
// ResultScreenData: what one showing of the result screen presents, made by
// the caller for each showing.

#include "engine/base/delegate.h"
#include "game/ui/lose_reason.h"

namespace UI {

struct ResultScreenData {
    // True for the win presentation, false for the lose presentation.
    bool IsWin = false;
    // What the continue button does; may be empty (the button then does nothing).
    engine::Action NextButtonCallback;
    // Why the play was lost; None for a win.
    LoseReason Reason = LoseReason::None;
    // The coin balance before this play's reward, and the reward (0 for a loss).
    int CoinsBefore = 0;
    int CoinsEarned = 0;
};

}  // namespace UI
