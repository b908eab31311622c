#include "game/ui/lose_reason.h"

namespace UI {

std::string_view ToString(LoseReason reason) noexcept {
    switch (reason) {
        case LoseReason::Hole: return "Hole";
        case LoseReason::ExitLimit: return "ExitLimit";
        case LoseReason::LeftBoard: return "LeftBoard";
        case LoseReason::Stalled: return "Stalled";
        case LoseReason::None: break;
    }
    return "None";
}

}  // namespace UI
