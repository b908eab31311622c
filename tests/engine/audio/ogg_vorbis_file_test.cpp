#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/ogg_vorbis_file.h"
#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"

namespace {

// tone_left.ogg: 0.25 s at 24 kHz, stereo; a 440 Hz sine at half scale on
// the left, silence on the right (made with sox from synthesised WAVs).
const char* kTone = "tests/engine/audio/data/tone_left.ogg";

std::string Tone() {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    return engine::Project::ReadText(kTone);
}

TEST(OggVorbisFile, DecodesEveryFrameOfEachChannelInPlace) {
    auto clip = engine::DecodeOggVorbis("tone.ogg", Tone());
    EXPECT_EQ(clip->Frequency(), 24000);
    ASSERT_EQ(clip->Channels(), 2);
    // Exactly the source's frames: a looped clip neither gains nor loses a sample at its seam.
    ASSERT_EQ(clip->Samples().size(), 2u * 6000u);
    double left = 0, right = 0;
    int crossings = 0;
    for (std::size_t f = 0; f < 6000; ++f) {
        const double l = clip->Samples()[2 * f], r = clip->Samples()[2 * f + 1];
        left += l * l;
        right += r * r;
        if (f > 0 && (clip->Samples()[2 * (f - 1)] < 0) != (l < 0)) ++crossings;
    }
    EXPECT_NEAR(std::sqrt(left / 6000), 0.5 * 32767 / std::sqrt(2.0), 0.5 * 32767 * 0.05);
    EXPECT_LT(std::sqrt(right / 6000), 60.0);
    EXPECT_NEAR(crossings, 220, 3);  // 440 Hz for 0.25 s
}

TEST(OggVorbisFile, RefusesWhatItCannotPlayAndSaysWhy) {
    const std::string good = Tone();
    std::string noEnd = good;
    noEnd[noEnd.rfind("OggS") + 5] &= ~0x04;  // the last page no longer closes the stream
    std::string garbled = good;
    for (std::size_t i = 29; i < 35; ++i) garbled[i] = 'x';  // "vorbis" in the identification header
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"not Ogg", "this is not a sound at all, just words", "no Ogg page header"},
        {"cut inside a page", good.substr(0, good.size() - 10), "cut short"},
        {"cut between pages", good.substr(0, good.rfind("OggS")), "the stream does not end"},
        {"last page not the end", noEnd, "the stream does not end"},
        {"not Vorbis inside", garbled, "no Vorbis stream"},
    };
    for (const Case& c : cases) {
        try {
            engine::DecodeOggVorbis("bad.ogg", c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.File(), "bad.ogg");
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.name << ": " << e.Reason();
        }
    }
}

TEST(OggVorbisFile, ASoundFileIsReadByItsBytesNotItsName) {
    // The browser's copy of the assets keeps the .wav names with Ogg bytes inside.
    const std::string ogg = Tone();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "deflect-ogg-as-wav";
    std::filesystem::create_directories(root / "assets/audio");
    std::ofstream(root / "assets/audio/tone.wav", std::ios::binary) << ogg;
    std::filesystem::copy_file(std::filesystem::path(DEFLECT_SOURCE_DIR) / "assets/audio/drop.wav",
                               root / "assets/audio/drop.wav", std::filesystem::copy_options::overwrite_existing);
    engine::HeadlessWorld world;
    engine::Project::SetRoot(root.string());
    auto* tone = dynamic_cast<engine::AudioClip*>(&engine::Assets::LoadObject("assets/audio/tone.wav"));
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->Channels(), 2);
    EXPECT_EQ(tone->Samples().size(), 2u * 6000u);
    auto* drop = dynamic_cast<engine::AudioClip*>(&engine::Assets::LoadObject("assets/audio/drop.wav"));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->Channels(), 1);
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    std::filesystem::remove_all(root);
}

}  // namespace
