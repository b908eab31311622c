#pragma once
// WAV files: RIFF WAVE with PCM samples, 8 or 16 bits, mono or stereo, any
// rate. Other chunks (lists, cues) are skipped; 8-bit samples become 16-bit.
// A file that is not such a WAV is refused with a DataError naming the file
// and the reason, and nothing is made.
//
// `RegisterAudioAssets()` lets Assets load *.wav files as AudioClips.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

std::unique_ptr<AudioClip> DecodeWav(const std::string& path, const std::string& bytes);

void RegisterAudioAssets();

}  // namespace engine
