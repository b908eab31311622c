// The game's sound set as a player hears it: one clip per event, every clip
// at the device's own rate, levelled to one loudness (the win a little
// above the loss), with room under full scale and nothing up where only a
// resampler's images would be.

#include <gtest/gtest.h>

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
        // It starts and ends at rest: no click when it starts or stops.
        EXPECT_LT(std::abs(int(s.front())), 200);
        EXPECT_LT(std::abs(int(s.back())), 200);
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
