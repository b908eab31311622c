#pragma once
// WAV files: RIFF WAVE with PCM samples, 8 or 16 bits, mono or stereo, any
// rate. Other chunks (lists, cues) are skipped; 8-bit samples become 16-bit.
// A file that is not such a WAV is refused with a DataError naming the file
// and the reason, and nothing is made.
//
// `RegisterAudioAssets()` lets Assets load *.wav files as AudioClips; a file
// whose bytes are Ogg Vorbis (the browser's copy of the sounds keeps the
// names) is decoded as that instead (ogg_vorbis_file.h), and a late sound's
// stand-in loads as a clip without samples (late_sound.h).

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

std::unique_ptr<AudioClip> DecodeWav(const std::string& path, const std::string& bytes);
// A WAV or an Ogg Vorbis file, told by its bytes; DataError as each decoder says.
std::unique_ptr<AudioClip> DecodeSound(const std::string& path, const std::string& bytes);

void RegisterAudioAssets();

}  // namespace engine
