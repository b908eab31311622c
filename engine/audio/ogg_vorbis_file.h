#pragma once
// Ogg Vorbis files: one logical stream of Vorbis audio, mono or stereo, any
// rate, decoded whole into 16-bit samples (stb_vorbis). The browser's copy of
// the sounds is kept in this form (a tenth of the bytes of PCM); the desktop
// reads the WAV files as they are. A file that is not such a stream, or one
// cut short (its last page is missing or does not end the stream), is refused
// with a DataError naming the file and the reason, and nothing is made.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// True when `bytes` begin like an Ogg file (the "OggS" capture pattern).
bool LooksLikeOgg(const std::string& bytes) noexcept;

std::unique_ptr<AudioClip> DecodeOggVorbis(const std::string& path, const std::string& bytes);

}  // namespace engine
