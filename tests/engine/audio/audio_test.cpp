#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::AudioCall;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;

class Audio : public ::testing::Test {
protected:
    engine::HeadlessWorld world{engine::HeadlessOptions{.frameTime = 0.1}};
    engine::Scene& scene = world.CreateScene();
    AudioClip hit{"hit", 0.35f};
    AudioSource& source = [this] () -> AudioSource& {
        auto& s = engine::GameObject::Create("Reflector").AddComponent<AudioSource>();
        s.SetClip(&hit);
        s.SetVolume(0.5f);
        return s;
    }();

    const engine::RingBuffer<engine::RecordingAudioBackend::Record>& Records() {
        return engine::AudioSystem::Current().Recorder()->Records();
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const auto& r : Records()) out.push_back(std::string(engine::ToString(r.call)) + " " + std::string(r.clip));
        return out;
    }
};

TEST_F(Audio, OneShotsOverlapAtTheSourcesVolume) {
    source.PlayOneShot(source.Clip());
    source.PlayOneShot(source.Clip(), 0.5f);
    ASSERT_EQ(Calls(), (std::vector<std::string>{"PlayOneShot hit", "PlayOneShot hit"}));
    EXPECT_FLOAT_EQ(Records()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(Records()[1].volume, 0.25f);
    EXPECT_EQ(Records()[0].source, source.Id());
    EXPECT_FALSE(source.IsPlaying());  // one-shots are not the source's own sound

    source.SetMute(true);
    source.PlayOneShot(&hit);
    EXPECT_FLOAT_EQ(Records().back().volume, 0.0f);
}

TEST_F(Audio, PlayLastsTheClipsLengthUnlessStoppedOrDisabled) {
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    world.Step(3);
    EXPECT_TRUE(source.IsPlaying());
    world.Step();
    EXPECT_FALSE(source.IsPlaying());  // 0.4 s have passed

    source.SetLoop(true);
    source.Play();
    world.Step(10);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Play hit", "Play hit", "Stop "}));
}

TEST_F(Audio, TheListenerVolumeIsGlobalAndClamped) {
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.0f);
    source.PlayOneShot(&hit);
    EXPECT_FLOAT_EQ(Records().back().listenerVolume, 0.0f);
    EXPECT_FLOAT_EQ(Records().back().volume, 0.5f);  // the source keeps its own volume
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Current().Recorder()->ListenerVolume(), 1.0f);

    // A backend installed later starts at the current volume.
    AudioListener::SetVolume(0.0f);
    engine::AudioSystem::Current().SetBackend(nullptr);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Current().Recorder()->ListenerVolume(), 0.0f);
}

TEST_F(Audio, NothingToPlayIsAWarningNotAnError) {
    source.PlayOneShot(nullptr);
    source.GetGameObject().SetActive(false);
    source.PlayOneShot(&hit);
    source.Play();
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "AudioSource on 'Reflector': PlayOneShot has no clip to play; nothing is played.",
                  "AudioSource on 'Reflector' is disabled or on an inactive object; PlayOneShot of 'hit' is not played.",
                  "AudioSource on 'Reflector' is disabled or on an inactive object; Play of 'hit' is not played.",
              }));
}

TEST(AudioClip, LengthComesFromTheSamples) {
    AudioClip stereo("beep", std::vector<std::int16_t>(44100, 0), 22050, 2);
    EXPECT_FLOAT_EQ(stereo.Length(), 1.0f);
    EXPECT_THROW(AudioClip("odd", std::vector<std::int16_t>(3, 0), 22050, 2), engine::NotSupportedError);
    EXPECT_THROW(AudioClip("negative", -1.0f), engine::NotSupportedError);
}

}  // namespace
