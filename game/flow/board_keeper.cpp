#include "game/flow/board_keeper.h"

#include <algorithm>

#include "engine/base/echoed_value.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/snap_point.h"
#include "game/flow/saved_board.h"
#include "game/levels/player_data.h"

namespace {
using BlockListener = engine::Delegate<void(Core::BuildableItem&)>;
}  // namespace

void BoardKeeper::Restore(int level, const std::string& levelName) {
    StopListening();
    builder_ = engine::FindObjectOfType<Core::Builder>();
    if (!builder_) return;
    layout_ = BoardLayout::Current();
    level_ = level;
    fingerprint_ = layout_.Fingerprint(levelName);
    placements_.clear();

    PlayerData& data = PlayerData::Instance();
    if (data.HasSavedBoard()) {
        const std::string text = data.SavedBoard();
        const std::optional<SavedBoard> saved = SavedBoard::Parse(text);
        const auto fits = [&](const Placement& p) { return layout_.Fits(p) && layout_.SnapPoints()[p.snapPoint]->IsFree(); };
        if (!saved) {
            engine::Log::Warning("The stored unfinished board ('" + engine::Echoed(text) + "') cannot be read; it is dropped.");
            data.ClearSavedBoard();
        } else if (saved->level != level) {
            engine::Log::Warning("The stored unfinished board is of level " + std::to_string(saved->level) +
                                 ", not of level " + std::to_string(level) + " being started; it is dropped.");
            data.ClearSavedBoard();
        } else if (saved->fingerprint != fingerprint_ ||
                   !std::all_of(saved->placements.begin(), saved->placements.end(), fits)) {
            engine::Log::Warning("The stored unfinished board of level " + std::to_string(level) +
                                 " no longer fits the level (its blocks or cells have changed); it is dropped.");
            data.ClearSavedBoard();
        } else {
            restoring_ = true;
            for (const Placement& p : saved->placements)
                builder_->BuildOn(*layout_.Templates()[p.entry], *layout_.SnapPoints()[p.snapPoint]);
            restoring_ = false;
            placements_ = saved->placements;
            engine::Log::Info("Restored the unfinished board of level " + std::to_string(level) + ": " +
                              std::to_string(placements_.size()) + " blocks.");
        }
    }
    built_ = builder_->BlockBuilt().Subscribe(BlockListener::Method<&BoardKeeper::OnBuilt>(this));
    pickedUp_ = builder_->BlockPickedUp().Subscribe(BlockListener::Method<&BoardKeeper::OnPickedUp>(this));
}

void BoardKeeper::Finish() {
    StopListening();
    placements_.clear();
    PlayerData::Instance().ClearSavedBoard();
}

void BoardKeeper::OnBuilt(Core::BuildableItem& block) {
    if (restoring_) return;
    const Placement p{layout_.SnapPointIndex(block.BuiltPoint().Get()), layout_.EntryIndex(block.Original().Get())};
    if (p.snapPoint < 0 || p.entry < 0) return;
    auto at = std::find_if(placements_.begin(), placements_.end(),
                           [&](const Placement& q) { return q.snapPoint >= p.snapPoint; });
    if (at != placements_.end() && at->snapPoint == p.snapPoint) {
        *at = p;
    } else {
        placements_.insert(at, p);
    }
    Save();
}

void BoardKeeper::OnPickedUp(Core::BuildableItem& block) {
    const int point = layout_.SnapPointIndex(block.BuiltPoint().Get());
    auto at = std::find_if(placements_.begin(), placements_.end(),
                           [&](const Placement& q) { return q.snapPoint == point; });
    if (at == placements_.end()) return;
    placements_.erase(at);
    Save();
}

void BoardKeeper::Save() const {
    SavedBoard board;
    board.level = level_;
    board.fingerprint = fingerprint_;
    board.placements = placements_;
    PlayerData::Instance().SetSavedBoard(board.ToText());
    engine::Log::Info("Unfinished board of level " + std::to_string(level_) + " stored: " +
                      std::to_string(placements_.size()) + " blocks.");
}

void BoardKeeper::StopListening() {
    built_.Reset();
    pickedUp_.Reset();
    builder_.Reset();
}
