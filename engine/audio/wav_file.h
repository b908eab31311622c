#pragma once
// WAV files: RIFF WAVE with PCM samples, 8 or 16 bits, mono or stereo, any
// rate. Other chunks (lists, cues) are skipped; 8-bit samples become 16-bit.
// A file that is not such a WAV is refused with a DataError naming the file
// and the reason, and nothing is made.
//
// `RegisterAudioAssets()` lets Assets load *.wav files as AudioClips; a file
// whose bytes are Ogg Vorbis (the browser's copy of the sounds keeps the
// names) is decoded as that instead (ogg_vorbis_file.h), and a late sound's
// stand-in loads as a clip without samples (late_sound.h). A WAV clip loaded
// while the installed audio backend plays no samples (the silent one of a
// headless run) keeps only its length, which is all such a backend needs:
// the file is checked all the same, and its samples take no memory.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// `withSamples` false makes a clip of the file's length only (the file is
// checked just as fully).
std::unique_ptr<AudioClip> DecodeWav(const std::string& path, const std::string& bytes, bool withSamples = true);
// A WAV or an Ogg Vorbis file, told by its bytes; DataError as each decoder
// says. `withSamples` is DecodeWav's (an Ogg Vorbis file is always decoded).
std::unique_ptr<AudioClip> DecodeSound(const std::string& path, const std::string& bytes, bool withSamples = true);

void RegisterAudioAssets();

}  // namespace engine
