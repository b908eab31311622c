#include "engine/audio/wav_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/late_sound.h"
#include "engine/audio/ogg_vorbis_file.h"
#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/project.h"

namespace engine {
namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The file's chunks, of which `b` holds the first bytes of a file of `total`
// bytes. nullptr when `b` ends before the answer does (read more of it).
std::unique_ptr<AudioClip> Decode(const std::string& path, const std::string& b, std::size_t total, bool withSamples) {
    auto fail = [&](const std::string& why) { return DataError(path, "", "not a WAV file that can be played: " + why); };
    if (total >= 12 && b.size() < 12) return nullptr;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        throw fail("no RIFF WAVE header");
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= total) {
        if (at + 8 > b.size()) return nullptr;
        std::string id = b.substr(at, 4);
        std::uint32_t size = U32(b, at + 4);
        std::size_t body = at + 8;
        if (size > total - body) throw fail("the '" + id + "' chunk runs past the end of the file");
        if ((id == "fmt " && body + 16 > b.size()) || (id == "data" && withSamples && body + size > b.size())) return nullptr;
        if (id == "fmt ") {
            if (size < 16) throw fail("the format chunk is too short");
            if (U16(b, body) != 1) throw fail("only PCM samples are supported (format " + std::to_string(U16(b, body)) + ")");
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            if (channels != 1 && channels != 2) throw fail("only mono and stereo are supported");
            if (bits != 8 && bits != 16) throw fail("only 8- and 16-bit samples are supported");
            if (rate <= 0) throw fail("the sample rate is 0");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) throw fail("the samples come before their format");
            std::size_t count = size / (bits / 8);
            count -= count % static_cast<std::size_t>(channels);
            if (!withSamples) {
                // The length a clip of these samples has (AudioClip's own formula).
                const double frames = static_cast<double>(count / static_cast<std::size_t>(channels));
                return std::make_unique<AudioClip>(path, static_cast<float>(frames / rate));
            }
            std::vector<std::int16_t> samples(count);
            if (bits == 16) {
                for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(U16(b, body + 2 * i));
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    samples[i] = static_cast<std::int16_t>((static_cast<unsigned char>(b[body + i]) - 128) * 256);
            }
            return std::make_unique<AudioClip>(path, std::move(samples), rate, channels);
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    throw fail(haveFormat ? "there is no data chunk" : "there is no format chunk");
}

}  // namespace

std::unique_ptr<AudioClip> DecodeWav(const std::string& path, const std::string& b, bool withSamples) {
    return Decode(path, b, b.size(), withSamples);
}

std::unique_ptr<AudioClip> DecodeSound(const std::string& path, const std::string& bytes, bool withSamples) {
    // The bytes decide: the browser's copy of a sound is Ogg Vorbis under the same name.
    if (LooksLikeOgg(bytes)) return DecodeOggVorbis(path, bytes);
    return DecodeWav(path, bytes, withSamples);
}

void RegisterAudioAssets() {
    Assets::RegisterLoader(".wav", [](const std::string& path) -> std::unique_ptr<Object> {
        AudioSystem* audio = AudioSystem::CurrentOrNull();
        const bool withSamples = audio && audio->Backend().PlaysSamples();
        if (!withSamples) {
            // Only the length is kept: the chunks before the samples tell it, and
            // the file's size checks the rest as a whole read would.
            std::uintmax_t size = 0;
            const std::string start = Project::ReadStart(path, 4096, size);
            if (!IsLateSoundStandIn(start) && !LooksLikeOgg(start))
                if (auto clip = Decode(path, start, static_cast<std::size_t>(size), false)) return clip;
        }
        const std::string bytes = Project::ReadText(path);
        if (IsLateSoundStandIn(bytes)) return LoadLateSoundStandIn(path, bytes);
        return DecodeSound(path, bytes, withSamples);
    });
}

}  // namespace engine
