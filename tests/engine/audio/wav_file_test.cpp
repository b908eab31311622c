#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/wav_file.h"
#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/data_module.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"

namespace {

std::string U32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

// A WAV file of these samples; `format` 1 is PCM.
std::string Wav(int channels, int bits, const std::string& data, std::uint16_t format = 1, bool extraChunk = false) {
    std::string fmt = U16(format) + U16(std::uint16_t(channels)) + U32(22050) + U32(22050 * channels * bits / 8) +
                      U16(std::uint16_t(channels * bits / 8)) + U16(std::uint16_t(bits));
    std::string body = "WAVEfmt " + U32(16) + fmt;
    if (extraChunk) body += "LIST" + U32(3) + "abc" + std::string(1, '\0');  // odd size: padded
    body += "data" + U32(std::uint32_t(data.size())) + data;
    return "RIFF" + U32(std::uint32_t(body.size())) + body;
}

TEST(WavFile, ReadsPcmOf8And16BitsMonoOrStereoSkippingOtherChunks) {
    auto mono16 = engine::DecodeWav("a.wav", Wav(1, 16, U16(1000) + U16(std::uint16_t(-1000)), 1, true));
    EXPECT_EQ(mono16->Samples(), (std::vector<std::int16_t>{1000, -1000}));
    EXPECT_EQ(mono16->Frequency(), 22050);
    auto stereo8 = engine::DecodeWav("b.wav", Wav(2, 8, std::string{char(128), char(255), char(0), char(128)}));
    EXPECT_EQ(stereo8->Channels(), 2);
    EXPECT_EQ(stereo8->Samples(), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 0}));
    EXPECT_NEAR(stereo8->Length(), 2.0f / 22050, 1e-7);
}

TEST(WavFile, RefusesWhatItCannotPlayAndSaysWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string good = Wav(1, 16, U16(1));
    const Case cases[] = {
        {"not a WAV", "hello, this is not a sound", "no RIFF WAVE header"},
        {"compressed", Wav(1, 16, U16(1), 2), "only PCM samples"},
        {"24-bit", Wav(1, 24, "abc"), "only 8- and 16-bit"},
        {"cut short", good.substr(0, good.size() - 1), "runs past the end"},
        {"no samples", good.substr(0, 36), "there is no data chunk"},
    };
    for (const Case& c : cases) {
        try {
            engine::DecodeWav("bad.wav", c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.File(), "bad.wav");
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.name << ": " << e.Reason();
        }
    }
}

TEST(WavFile, EveryShippedSoundLoads) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    const auto files = engine::Project::ListFiles("assets/audio", ".wav");
    EXPECT_GE(files.size(), 10u);
    for (const std::string& file : files) {
        auto clip = engine::DecodeWav(file, engine::Project::ReadText(file));
        EXPECT_GT(clip->Length(), 0.03f) << file;
        // Effects are short; the music loops are the long ones.
        const bool music = file.find("/music_") != std::string::npos;
        EXPECT_LT(clip->Length(), music ? 30.0f : 2.0f) << file;
    }
}

// A backend that plays samples, as a sound device's does (it makes no sound).
class SampleBackend : public engine::AudioBackend {
public:
    void SetListenerVolume(float) override {}
    void Play(const engine::AudioRequest&) override {}
    void PlayOneShot(const engine::AudioRequest&) override {}
    void Stop(engine::ObjectId) override {}
    bool PlaysSamples() const override { return true; }
};

const engine::AudioClip& LoadClip(const std::string& path) {
    return dynamic_cast<const engine::AudioClip&>(engine::Assets::LoadObject(path));
}

TEST(WavFile, ALoadedClipKeepsItsSamplesOnlyWhenTheBackendPlaysThem) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    engine::HeadlessWorld world;
    engine::InstallDataLoading();
    engine::RegisterAudioAssets();
    const std::string silentPath = "assets/audio/drop.wav", playedPath = "assets/audio/pickup.wav";
    // The silent backend of a headless run: the file's length, no samples.
    const auto& silent = LoadClip(silentPath);
    EXPECT_FALSE(silent.HasSamples());
    EXPECT_EQ(silent.Length(), engine::DecodeWav(silentPath, engine::Project::ReadText(silentPath))->Length());
    engine::AudioSystem::Current().SetBackend(std::make_unique<SampleBackend>());
    const auto& played = LoadClip(playedPath);
    EXPECT_TRUE(played.HasSamples());
    // Either way a broken file is refused.
    EXPECT_THROW(engine::DecodeWav("bad.wav", "RIFF....WAVE", false), engine::DataError);
}

TEST(WavFile, ALengthOnlyLoadReadsTheStartOfTheFileAndRefusesWhatAWholeReadRefuses) {
    // Headless without sound a clip keeps its length only: it is read from the
    // chunks before the samples and the file's size, and must agree with a whole read.
    const std::string long16 = Wav(2, 16, std::string(40000, '\x01'));
    const std::string bigChunk = "RIFF" + U32(0) + "WAVE" + "LIST" + U32(6000) + std::string(6000, 'x') +
                                 Wav(1, 8, std::string(100, '\x80')).substr(12);  // the format after 4 KB
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // nullptr: it loads
    };
    const Case cases[] = {
        {"long", long16, nullptr},
        {"format after a large chunk", bigChunk, nullptr},
        {"cut short", long16.substr(0, long16.size() - 1), "runs past the end"},
        {"not a WAV", "hello, this is not a sound", "no RIFF WAVE header"},
        {"24-bit", Wav(1, 24, "abc"), "only 8- and 16-bit"},
        {"empty", "", "no RIFF WAVE header"},
    };
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "deflect_wav_start";
    std::filesystem::create_directories(root / "assets");
    engine::Project::SetRoot(root);
    engine::HeadlessWorld world;
    engine::InstallDataLoading();
    engine::RegisterAudioAssets();
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "assets/case" + std::to_string(n++) + ".wav";
        std::ofstream(root / path, std::ios::binary) << c.bytes;
        try {
            const auto& clip = LoadClip(path);
            EXPECT_EQ(c.reason, nullptr) << c.name << ": accepted";
            EXPECT_FALSE(clip.HasSamples()) << c.name;
            EXPECT_EQ(clip.Length(), engine::DecodeWav(path, c.bytes)->Length()) << c.name;
        } catch (const engine::DataError& e) {
            ASSERT_NE(c.reason, nullptr) << c.name << ": " << e.what();
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.name << ": " << e.Reason();
        }
    }
    std::filesystem::remove_all(root);
}

TEST(OpenAlAudio, WithoutADeviceTheGameWarnsAndStaysSilent) {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);  // read when the library opens its first device
    engine::HeadlessWorld world;
    EXPECT_FALSE(engine::InstallOpenAlAudio());
    EXPECT_TRUE(world.Log().Has("No audio device could be opened; the game runs silent."));
    EXPECT_NE(engine::AudioSystem::Current().Recorder(), nullptr);
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
