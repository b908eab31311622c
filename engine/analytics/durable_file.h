#pragma once
// Writes that are on the disk when they return, for the analytics queue's
// files. Internal to engine_analytics; native builds only.
//
// Each returns nothing on success and the reason ("No space left on device")
// on failure. They never throw.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Appends `bytes` to `file`, creating it when missing, and syncs the file (and
// its folder when the file is new). A failed append may leave part of `bytes`
// at the end of the file.
std::optional<std::string> AppendDurably(const std::filesystem::path& file, std::string_view bytes);

// Replaces the content of `file` with `bytes` as one step: the bytes go to
// "<file>.tmp", which is synced and renamed over `file`, and the folder is
// synced. After a crash the file holds either the old or the new content.
std::optional<std::string> ReplaceDurably(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
