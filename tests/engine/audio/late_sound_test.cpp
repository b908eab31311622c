#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/late_sound.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"

namespace {

namespace fs = std::filesystem;

// A project of its own whose assets/audio holds the given files.
class LateSound : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "assets/audio");
        // The number after the marker is the clip's length in seconds, which Length() reports
        // before any samples exist.
        Write("assets/audio/song.wav", "deflect-late-sound 2.5\n");
        Write("assets/audio/other.wav", "deflect-late-sound 1\n");
        engine::Project::SetRoot(root);
    }
    void TearDown() override {
        // The project root is shared by the whole process, so it is pointed back at the source
        // tree before this folder is deleted.
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // next read.
    void Write(const std::string& path, const std::string& bytes) { std::ofstream(root / path, std::ios::binary) << bytes; }
    std::string Read(const std::string& path) { return engine::Project::ReadText(path); }
    static std::string Tone() {
        // Opened by its full path because the project root now points at the temporary folder,
        // which has no such file.
        std::ifstream in(fs::path(DEFLECT_SOURCE_DIR) / "tests/engine/audio/data/tone_left.ogg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Current().Recorder()->Records())
            if (r.call == engine::AudioCall::Play && r.clip == clip) ++n;
        return n;
    }

    // The process id keeps test processes running side by side out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("deflect-late-sound-" + std::to_string(::getpid()));
    engine::HeadlessWorld world;
    engine::Scene& scene = world.CreateScene();
};

TEST_F(LateSound, TheStandInPlaysSilenceUntilTheSoundArrivesThenEveryPlayingSourceStartsIt) {
    // The reference is kept across the delivery below: the same object must gain the samples,
    // since the sources hold a pointer to it.
    auto& song = dynamic_cast<engine::AudioClip&>(engine::Assets::LoadObject("assets/audio/song.wav"));
    EXPECT_FALSE(song.HasSamples());
    EXPECT_FLOAT_EQ(song.Length(), 2.5f);
    auto& music = engine::GameObject::Create("Music").AddComponent<engine::AudioSource>();
    music.SetClip(&song);
    music.SetLoop(true);
    music.Play();
    auto& idle = engine::GameObject::Create("Idle").AddComponent<engine::AudioSource>();
    idle.SetClip(&song);  // holds it, does not play it
    ASSERT_EQ(Plays("assets/audio/song.wav"), 1);

    engine::DeliverLateSound("assets/audio/song.wav", Tone());
    EXPECT_TRUE(song.HasSamples());
    EXPECT_EQ(song.Channels(), 2);
    EXPECT_EQ(song.Samples().size(), 2u * 6000u);
    EXPECT_EQ(Plays("assets/audio/song.wav"), 2);  // the music again, now with its samples; not the idle source
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(idle.IsPlaying());
    EXPECT_EQ(Read("assets/audio/song.wav"), Tone());  // a later load reads the sound itself

    // A second arrival of the same sound changes nothing.
    engine::DeliverLateSound("assets/audio/song.wav", Tone());
    EXPECT_EQ(Plays("assets/audio/song.wav"), 2);
}

TEST_F(LateSound, WhatIsNoSoundIsRefusedAndLeavesTheStandIn) {
    // "soon" is not a length, so the load throws instead of giving a clip of unknown duration.
    Write("assets/audio/bad.wav", "deflect-late-sound soon\n");
    EXPECT_THROW(engine::Assets::LoadObject("assets/audio/bad.wav"), engine::DataError);

    const std::string tone = Tone();
    for (const std::string& bytes : {std::string("not a sound"), tone.substr(0, tone.size() / 2)}) {
        EXPECT_THROW(engine::DeliverLateSound("assets/audio/other.wav", bytes), engine::DataError);
        EXPECT_EQ(Read("assets/audio/other.wav"), "deflect-late-sound 1\n");
    }
    // Arrived before anything loaded it: the first load reads the sound.
    engine::DeliverLateSound("assets/audio/other.wav", tone);
    EXPECT_TRUE(dynamic_cast<engine::AudioClip&>(engine::Assets::LoadObject("assets/audio/other.wav")).HasSamples());
}

}  // namespace
