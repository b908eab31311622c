#include "game/ui/lose_reason_text.h"

namespace UI {

std::string_view LoseReasonText(LoseReason reason) noexcept {
    switch (reason) {
        case LoseReason::Hole: return "the ball fell into a hole";
        case LoseReason::ExitLimit: return "the ball left too many blocks";
        case LoseReason::LeftBoard:
        case LoseReason::Stalled: return "the ball left the board";
        case LoseReason::None: break;
    }
    return "";
}

}  // namespace UI
