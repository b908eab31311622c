// The game's sound through the real audio path: OpenAL Soft's wave-file
// driver writes what the game plays into a WAV file, which is read back.
// OpenAL mixes in real time, so after the level the test waits (a few
// hundred milliseconds of wall time) for the last sounds to end before the
// device closes and finishes the file.

#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/data/project.h"
#include "game/levels/player_data.h"
#include "tests/engine/audio/loudness_meter.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

struct WaveFile {
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// The data of an int16 WAV file as OpenAL Soft writes it (plain or extensible format).
WaveFile ReadWave(const std::filesystem::path& file) {
    const std::string b = storage_test::ReadFile(file);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
    };
    WaveFile w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return w;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        std::size_t size = u32(at + 4), body = at + 8;
        if (id == "fmt ") {
            w.channels = std::uint8_t(b[body + 2]);
            w.bits = std::uint8_t(b[body + 14]);
        } else if (id == "data") {
            std::size_t end = std::min(b.size(), body + size);
            for (std::size_t i = body; i + 1 < end; i += 2)
                w.samples.push_back(std::int16_t(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8));
            break;
        }
        at = body + size + (size & 1);
    }
    return w;
}

int Peak(const WaveFile& w) {
    int peak = 0;
    for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

class GameSound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        // OpenAL Soft reads its configuration once per process: one output file for all tests here.
        static storage_test::TempFolder folder;
        output = folder / "out.wav";
        storage_test::WriteFile(folder / "alsoft.conf", "[general]\nchannels=stereo\nsample-type=int16\n"
                                                        "frequency=48000\ndither=false\n[wave]\nfile=" + output.string() + "\n");
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", (folder / "alsoft.conf").string().c_str(), 1);
    }

    // Plays the first level with the autoplayer and sound on, the switch as
    // given, at the pace of a real screen (60 frames a second) or as fast as
    // it goes, and returns what the device wrote.
    WaveFile PlayFirstLevel(bool soundSwitch, bool realTime) {
        AppOptions o;
        o.headless = true;
        o.autoplay = true;
        o.levels = 1;
        o.sound = true;
        o.seed = 1;
        o.maxSeconds = 600;
        o.dataDir = data.Path().string();
        {
            GameApp app(o);
            PlayerData::Instance().SetIsSound(soundSwitch);
            // The effects alone: the music would play on (and keep the device busy) for ever.
            PlayerData::Instance().SetIsMusic(false);
            auto* device = dynamic_cast<engine::OpenAlAudioBackend*>(&engine::AudioSystem::Current().Backend());
            EXPECT_NE(device, nullptr) << "the wave driver gives a device";
            if (realTime) {
                // OpenAL mixes in real time: a game running faster would stack its sounds.
                // A frame that ran late (a busy machine) moves the schedule on instead of
                // being caught up by frames in a burst, which would stack them all the same.
                constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
                auto next = std::chrono::steady_clock::now();
                while (!app.Done()) {
                    app.Frame();
                    next = std::max(next + kFrame, std::chrono::steady_clock::now());
                    std::this_thread::sleep_until(next);
                }
            } else {
                EXPECT_EQ(app.Run(), 0);
            }
            EXPECT_EQ(app.FinishedLevels(), 1);
            EXPECT_FLOAT_EQ(engine::AudioSystem::Current().Volume(), soundSwitch ? 1.0f : 0.0f);
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (device && device->AnyPlaying() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }  // the device closes and the file is complete
        // DEFLECT_KEEP_RECORDING=FILE keeps a copy to listen to.
        if (const char* keep = std::getenv("DEFLECT_KEEP_RECORDING"))
            std::filesystem::copy_file(output, keep, std::filesystem::copy_options::overwrite_existing);
        return ReadWave(output);
    }

    static inline std::filesystem::path output;
    storage_test::TempFolder data;
};

TEST_F(GameSound, APlayedLevelIsHeardThroughTheAudioDevice) {
    WaveFile heard = PlayFirstLevel(true, true);
    EXPECT_EQ(heard.channels, 2);
    EXPECT_EQ(heard.bits, 16);
    // The launch, the blocks and the win chime: at least the chime's most of a second.
    EXPECT_GT(heard.samples.size(), 2u * 48000u);
    // The mix as the device wrote it, at the clips' own rate: events at the
    // clips' loudness (the silences between are gated out), never clipped.
    double lufs = loudness::IntegratedLoudness(heard.samples, 48000, 2);
    double peak = loudness::PeakDb(heard.samples);
    std::printf("recorded level: %.1f s, %.2f LUFS, peak %.2f dBFS\n", heard.samples.size() / 96000.0, lufs, peak);
    EXPECT_NEAR(lufs, -17.0, 3.0);
    EXPECT_LE(peak, -1.0);
}

TEST_F(GameSound, WithTheSoundSwitchOffTheDeviceStaysSilent) {
    WaveFile heard = PlayFirstLevel(false, false);
    EXPECT_GT(heard.samples.size(), 2u * 48000u);  // it ran as long, and played the same sounds
    EXPECT_EQ(Peak(heard), 0);
}

}  // namespace
