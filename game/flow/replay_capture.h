#pragma once
// The replay side of a play: what turns the board being played into a
// ReplayCode, and back.

#include <optional>
#include <string>

#include "game/flow/board_layout.h"
#include "game/flow/replay_code.h"

// The 0-based catalogue index of the level being played (the first catalogue
// entry with its scene), or -1 when no level is chosen or none matches.
int CurrentCatalogueIndex();

// The scene name of the level being played; empty when none is chosen.
std::string CurrentLevelName();

// The code of the current board launched with `power`: empty unless a level
// is chosen and every snap point carries a panel entry's block.
std::optional<ReplayCode> CaptureReplay(const BoardLayout& layout, float power);

// Builds the code's board on `layout`'s free snap points through the scene's
// Builder. Raises engine::Error "The replay code '<text>' is for another
// level: ..." when the code was not made on this level as it is now.
void BuildReplayBoard(const ReplayCode& code, const std::string& text, const BoardLayout& layout);
