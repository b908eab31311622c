#pragma once
// Late sounds: a sound that is not needed for the first frame (the music)
// may arrive after the game has started. Until then its file holds a
// stand-in, the one line
//     deflect-late-sound <length in seconds>
// which loads as a clip of that length without samples: it plays silence,
// and everything that holds it (a scene's reference, a source's clip) holds
// the same clip that the sound fills later. The browser build ships the
// music this way and fetches it once the game runs.
//
// DeliverLateSound(path, bytes) is the arrival: the file's bytes (WAV or Ogg
// Vorbis) replace the stand-in on disk, so a later load reads the sound;
// a clip loaded from the stand-in gets the samples, and every source that
// plays it now starts it again with them (a looping one plays on for ever).
// Bytes that are no sound are refused with a DataError and change nothing.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kLateSoundTag = "deflect-late-sound ";

// True when `bytes` are a stand-in.
bool IsLateSoundStandIn(const std::string& bytes) noexcept;

class AudioClip;

// The sample-less clip of a stand-in; throws DataError for a malformed one.
std::unique_ptr<AudioClip> LoadLateSoundStandIn(const std::string& path, const std::string& bytes);

void DeliverLateSound(const std::string& path, const std::string& bytes);

}  // namespace engine
