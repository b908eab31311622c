// The game's sound set as a player hears it: one clip per event, every clip
// at the device's own rate, levelled to one loudness (the win a little
// above the loss), with room under full scale and nothing up where only a
// resampler's images would be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/audio/wav_file.h"
#include "tests/engine/audio/loudness_meter.h"

namespace {

constexpr double kTargetLufs = -17.0;  // tools/make_sounds.py's TARGET_LUFS
constexpr double kToleranceLu = 2.0;
constexpr double kPeakCeilingDb = -1.0;

const std::filesystem::path kAudio = std::filesystem::path(DEFLECT_SOURCE_DIR) / "assets" / "audio";

std::unique_ptr<engine::AudioClip> LoadClip(const std::string& file) {
    std::ifstream in(kAudio / file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return engine::DecodeWav(file, bytes.str());
}

struct Row {
    const char* file;
    const char* event;
    bool loop = false;  // music: it plays round and round, so its ends meet instead of resting
};

const Row kClips[] = {
    {"ui_press.wav", "a button or panel entry pressed"},
    {"pickup.wav", "a built block picked up"},
    {"drop.wav", "a block dropped on a cell"},
    {"miss.wav", "a drop that missed flying back"},
    {"slider_tick.wav", "the power slider passing a step"},
    {"launch.wav", "the ball launched"},
    {"hit_reflector.wav", "a reflector hit"},
    {"hit_flat_reflector.wav", "a flat reflector hit"},
    {"hit_turn.wav", "a turn taking the ball"},
    {"hit_tube.wav", "a tube taking the ball"},
    {"hit_hole.wav", "the ball swallowed by a hole"},
    {"hit_gates.wav", "the ball through the gates"},
    {"limit_stop.wav", "the ball deflating at the exit limit"},
    {"win.wav", "the level won"},
    {"lose.wav", "the level lost"},
    {"music_meadow.wav", "the meadow's music", true},
    {"music_harbour.wav", "the harbour's music", true},
    {"music_glacier.wav", "the glacier's music", true},
};

TEST(LoudnessMeter, ReadsTheReferenceTonesOfTheStandard) {
    // A full-scale 997 Hz sine reads -3.01 LUFS on one channel, 0 on two;
    // 20 dB down reads 20 LU less; a tone shorter than a block counts its silence.
    auto sine = [](double seconds, double amplitude, int channels) {
        std::vector<std::int16_t> s;
        for (int i = 0; i < int(seconds * 48000); ++i)
            for (int c = 0; c < channels; ++c)
                s.push_back(std::int16_t(std::lround(32767 * amplitude * std::sin(2 * M_PI * 997 * i / 48000.0))));
        return s;
    };
    EXPECT_NEAR(loudness::IntegratedLoudness(sine(2, 1, 1), 48000, 1), -3.01, 0.05);
    EXPECT_NEAR(loudness::IntegratedLoudness(sine(2, 1, 2), 48000, 2), 0.0, 0.05);
    EXPECT_NEAR(loudness::IntegratedLoudness(sine(2, 0.1, 1), 48000, 1), -23.01, 0.05);
    EXPECT_NEAR(loudness::IntegratedLoudness(sine(0.1, 1, 1), 48000, 1), -3.01 - 6.02, 0.1);
    EXPECT_TRUE(std::isinf(loudness::IntegratedLoudness(std::vector<std::int16_t>(48000, 0), 48000, 1)));
    EXPECT_NEAR(loudness::PeakDb(sine(1, 0.5, 1)), -6.02, 0.01);
}

TEST(SoundClips, EveryEventHasOneClipAtTheDeviceRateLevelledWithRoomUnderFullScale) {
    std::set<std::string> listed;
    for (const Row& row : kClips) {
        SCOPED_TRACE(std::string(row.file) + " (" + row.event + ")");
        listed.insert(row.file);
        ASSERT_TRUE(std::filesystem::exists(kAudio / row.file));
        auto clip = LoadClip(row.file);
        EXPECT_TRUE(clip->Frequency() == 48000 || clip->Frequency() == 44100) << clip->Frequency();
        EXPECT_EQ(clip->Channels(), 1);
        const auto& s = clip->Samples();
        ASSERT_FALSE(s.empty());
        double lufs = loudness::IntegratedLoudness(s, clip->Frequency(), 1);
        EXPECT_NEAR(lufs, kTargetLufs, kToleranceLu);
        EXPECT_LE(loudness::PeakDb(s), kPeakCeilingDb);
        if (row.loop) {
            // Round the seam the music goes on as anywhere else: the step from the
            // last sample to the first is no bigger than the steps within, and its
            // bend (the second difference, where a click shows) is no sharper than
            // the sharpest within the loop, a note's attack.
            const std::size_t n = s.size();
            auto at = [&](std::size_t i) { return int(s[i % n]); };
            int steepest = 0, sharpest = 0;
            for (std::size_t i = 1; i + 1 < n; ++i) {
                steepest = std::max(steepest, std::abs(at(i) - at(i - 1)));
                sharpest = std::max(sharpest, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
            }
            EXPECT_LE(std::abs(at(0) - at(n - 1)), steepest / 4);
            EXPECT_LE(std::abs(at(0) - 2 * at(n - 1) + at(n - 2)), sharpest / 4);
            EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(n - 1)), sharpest / 4);
            EXPECT_GE(clip->Length(), 8.0f) << "a loop long enough not to nag";
        } else {
            // It starts and ends at rest: no click when it starts or stops.
            EXPECT_LT(std::abs(int(s.front())), 200);
            EXPECT_LT(std::abs(int(s.back())), 200);
        }
        // Nothing of note above 18 kHz (where a resampler's images would lie).
        EXPECT_LT(loudness::HighBandShare(s, clip->Frequency(), 18000.0), -40.0);
        std::printf("%-24s %6.3f s  %7.2f LUFS  peak %6.2f dBFS\n", row.file, clip->Length(), lufs,
                    loudness::PeakDb(s));
    }
    for (const auto& entry : std::filesystem::directory_iterator(kAudio))
        if (entry.path().extension() == ".wav")
            EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path() << " is in no row";
}

TEST(SoundClips, TheWinSoundsAboveTheLoss) {
    auto win = LoadClip("win.wav"), lose = LoadClip("lose.wav");
    EXPECT_GT(loudness::IntegratedLoudness(win->Samples(), win->Frequency(), 1),
              loudness::IntegratedLoudness(lose->Samples(), lose->Frequency(), 1) + 1.0);
}

}  // namespace
