#pragma once
// Keeping an unreadable file to be looked at later instead of deleting it.
// Internal to engine_storage.

#include <filesystem>

namespace engine {

// Moves `file` and whichever of its SQLite side files exist ("-wal", "-shm",
// "-journal") to the first free name of "<file>.bad", "<file>.bad.1",
// "<file>.bad.2", ... (a name is free when neither it nor any of its side
// files exists), so that no earlier bad file is ever overwritten. Returns the
// new path of `file`. Throws std::filesystem::filesystem_error when a move
// fails; files moved before the failure stay moved.
std::filesystem::path MoveAsideAsBad(const std::filesystem::path& file);

}  // namespace engine
