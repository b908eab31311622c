#include "engine/audio/ogg_vorbis_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/data/data_error.h"

// stb_vorbis is C written to build as C++ too; its own warnings are not ours.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

constexpr unsigned char kEndOfStream = 0x04;
constexpr std::size_t kPageHeader = 27;

// Walks the Ogg pages: every page must lie whole inside the file and the last
// one must close the stream. Returns the reason when not, else empty.
std::string CheckPages(const std::string& b) {
    std::size_t at = 0;
    unsigned char lastFlags = 0;
    while (at < b.size()) {
        if (b.size() - at < kPageHeader || b.compare(at, 4, "OggS") != 0)
            return at == 0 ? "no Ogg page header" : "the file is cut short or damaged (page at byte " + std::to_string(at) + ")";
        const std::size_t segments = static_cast<unsigned char>(b[at + 26]);
        if (b.size() - at - kPageHeader < segments) return "the file is cut short (inside a page header)";
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[at + kPageHeader + i]);
        lastFlags = static_cast<unsigned char>(b[at + 5]);
        at += kPageHeader + segments;
        if (b.size() - at < body) return "the file is cut short (inside a page)";
        at += body;
    }
    if (!(lastFlags & kEndOfStream)) return "the file is cut short (the stream does not end)";
    return {};
}

}  // namespace

bool LooksLikeOgg(const std::string& bytes) noexcept { return bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0; }

std::unique_ptr<AudioClip> DecodeOggVorbis(const std::string& path, const std::string& b) {
    auto fail = [&](const std::string& why) { return DataError(path, "", "not an Ogg Vorbis file that can be played: " + why); };
    if (std::string why = CheckPages(b); !why.empty()) throw fail(why);
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                                static_cast<int>(b.size()), &error, nullptr);
    if (!vorbis) throw fail("no Vorbis stream could be read (stb_vorbis error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(vorbis);
        throw fail("only mono and stereo are supported");
    }
    const int channels = info.channels;
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis);
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::vector<short> chunk(4096 * static_cast<std::size_t>(channels));
    for (;;) {
        const int got = stb_vorbis_get_samples_short_interleaved(vorbis, channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * channels);
    }
    const int rate = static_cast<int>(info.sample_rate);
    stb_vorbis_close(vorbis);
    if (samples.empty()) throw fail("the stream holds no samples");
    if (rate <= 0) throw fail("the sample rate is 0");
    return std::make_unique<AudioClip>(path, std::move(samples), rate, channels);
}

}  // namespace engine
