#pragma once
// BoardKeeper: keeps the unfinished board of the current play in the stored
// settings (PlayerData's saved board), so that a game that is killed or
// closed while the player builds opens the same board on its next start.
//
//   Restore   when Loading hands over its snap points: a stored board of
//             this level that fits it is built again (the same blocks on the
//             same snap points, straight from the panel's templates); one for
//             another level, one that no longer fits the level, or one that
//             cannot be read is dropped with a warning. From then on the
//             keeper listens to the scene's Builder.
//   each drop or pick-up   one write of the whole board (a short text).
//   Finish    the stored board is deleted and the keeper stops listening.
//
// It changes no phase and reports nothing: a restored board is the same
// play, with the same single level start.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/subscription.h"
#include "engine/core/ref.h"
#include "game/flow/board_layout.h"

namespace Core {
class Builder;
class BuildableItem;
}  // namespace Core

class BoardKeeper {
public:
    BoardKeeper() = default;
    BoardKeeper(const BoardKeeper&) = delete;
    BoardKeeper& operator=(const BoardKeeper&) = delete;

    // `level` is the stored level number of this play, `levelName` its scene
    // name; the layout is BoardLayout::Current(). Does nothing without a Builder.
    void Restore(int level, const std::string& levelName);
    // Deletes the stored board and stops listening.
    void Finish();

    // The placements the keeper holds now, in snap point order.
    const std::vector<Placement>& Placements() const noexcept { return placements_; }

private:
    void OnBuilt(Core::BuildableItem& block);
    void OnPickedUp(Core::BuildableItem& block);
    void Save() const;
    void StopListening();

    engine::Ref<Core::Builder> builder_;
    engine::Subscription built_;     // the Builder's BlockBuilt, while listening
    engine::Subscription pickedUp_;  // the Builder's BlockPickedUp, while listening
    BoardLayout layout_;
    int level_ = 0;
    std::uint32_t fingerprint_ = 0;
    std::vector<Placement> placements_;
    bool restoring_ = false;
};
