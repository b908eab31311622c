#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/tween/tween_manager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using engine::UpdateKind;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixed = 0.02f;

// A float that tweens write, with a record of every value written.
struct Target {
    float value = 0.0f;
    std::vector<float> written;
    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) {
            value = v;
            written.push_back(v);
        };
    }
};

void Pass(TweenManager& tweens, int passes, float dt = kFrame, UpdateKind kind = UpdateKind::Frame) {
    for (int i = 0; i < passes; ++i) tweens.Update(dt, kind);
}

TEST(Tween, PlaysFromTheValueAtItsStartToTheEndAndCompletesOnce) {
    TweenManager tweens;
    Target x;
    x.value = 2.0f;
    int completions = 0;
    Tween tween = tweens.To<float>(x.Get(), x.Set(), 12.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    x.value = 0.0f;  // read when the tween first plays, not when it is made
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(x.written.empty());

    Pass(tweens, 1, 0.1f);
    EXPECT_FLOAT_EQ(x.value, 2.4f);
    Pass(tweens, 3, 0.1f);
    EXPECT_NEAR(x.value, 9.6f, 1e-5f);
    EXPECT_TRUE(tween.IsPlaying());
    Pass(tweens, 1, 0.1f);
    EXPECT_EQ(x.value, 12.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsComplete());

    Pass(tweens, 3, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(x.written.size(), 5u);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Tweens come from a pool and go back to it: a kept handle stays its own
// tween while many others (more than the manager keeps room for) are made,
// played side by side and dropped.
TEST(Tween, AKeptHandleStaysItsOwnTweenWhileOthersComeAndGo) {
    TweenManager tweens;
    Target kept;
    int keptCompletions = 0;
    Tween handle = tweens.To<float>(kept.Get(), kept.Set(), 1.0f, 0.1f).OnComplete([&] { ++keptCompletions; });
    Pass(tweens, 10);
    ASSERT_TRUE(handle.IsComplete());
    for (int round = 0; round < 2; ++round) {
        std::vector<float> values(TweenManager::kReservedTweens * 3, 0.0f);
        for (std::size_t i = 0; i < values.size(); ++i) {
            tweens.To<float>([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; },
                             static_cast<float>(i + 1), 0.1f);
        }
        Pass(tweens, 10);
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], static_cast<float>(i + 1)) << i;
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
    EXPECT_TRUE(handle.IsComplete());
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FLOAT_EQ(handle.Duration(), 0.1f);
    handle.Kill(true);  // finished already: nothing happens
    EXPECT_EQ(keptCompletions, 1);
    EXPECT_FLOAT_EQ(kept.value, 1.0f);
}

TEST(Tween, DefaultEaseIsOutQuad) {
    TweenManager tweens;
    Target x;
    tweens.To<float>(x.Get(), x.Set(), 10.0f, 0.5f);
    Pass(tweens, 1, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 7.5f);
}

TEST(Tween, TweensMadeDuringAPassRunFromTheNextPass) {
    TweenManager tweens;
    Target a, b;
    Tween second;
    tweens.To<float>(a.Get(), a.Set(), 1.0f, 0.1f).OnComplete([&] {
        second = tweens.To<float>(b.Get(), b.Set(), 1.0f, 0.2f).SetEase(Ease::Linear);
    });
    Pass(tweens, 1, 0.1f);
    ASSERT_TRUE(second.IsActive());
    EXPECT_TRUE(b.written.empty());
    Pass(tweens, 1, 0.1f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);  // its first pass already advances it
}

TEST(Tween, UpdateKindPicksThePassThatAdvancesIt) {
    TweenManager tweens;
    Target frame, fixed;
    tweens.To<float>(frame.Get(), frame.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To<float>(fixed.Get(), fixed.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateKind::Fixed);
    Pass(tweens, 3, kFixed, UpdateKind::Fixed);
    Pass(tweens, 1, kFrame, UpdateKind::Frame);
    EXPECT_FLOAT_EQ(fixed.value, 0.06f);
    EXPECT_FLOAT_EQ(frame.value, kFrame);
}

TEST(Tween, BackAndForthScaleReturnsToItsStartAfterTwoLoops) {
    // A squash: 0.2 s to (0.8, 1, 0.8) and 0.2 s back, in physics steps of 0.02 s.
    TweenManager tweens;
    glm::vec3 scale(1.5f, 1.0f, 1.5f);
    bool done = false;
    Tween squash = tweens.To<glm::vec3>([&] { return scale; }, [&](glm::vec3 s) { scale = s; },
                                        glm::vec3(0.8f, 1.0f, 0.8f), 0.2f)
                       .SetLoops(2, LoopType::Yoyo)
                       .SetUpdate(UpdateKind::Fixed)
                       .OnComplete([&] { done = true; });
    Pass(tweens, 10, kFixed, UpdateKind::Fixed);
    EXPECT_NEAR(scale.x, 0.8f, 1e-6f);
    Pass(tweens, 5, kFixed, UpdateKind::Fixed);
    EXPECT_GT(scale.x, 0.8f);
    EXPECT_LT(scale.x, 1.5f);
    Pass(tweens, 4, kFixed, UpdateKind::Fixed);
    EXPECT_FALSE(done);
    Pass(tweens, 1, kFixed, UpdateKind::Fixed);  // the 20th step: 0.4 s
    EXPECT_TRUE(done);
    EXPECT_EQ(scale, glm::vec3(1.5f, 1.0f, 1.5f));
    EXPECT_FALSE(squash.IsActive());
}

TEST(Tween, RestartingLoopsPlayFromTheStartValueEachTime) {
    TweenManager tweens;
    Target x;
    x.value = 1.0f;
    int completions = 0;
    tweens.To<float>(x.Get(), x.Set(), 2.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnComplete([&] { ++completions; });
    std::vector<float> afterEachPass;
    for (int i = 0; i < 6; ++i) {
        tweens.Update(0.25f, UpdateKind::Frame);
        afterEachPass.push_back(x.value);
    }
    EXPECT_EQ(afterEachPass, (std::vector<float>{1.5f, 1.0f, 1.5f, 1.0f, 1.5f, 2.0f}));
    EXPECT_EQ(completions, 1);
}

TEST(Tween, EndlessLoopsNeverCompleteUntilKilled) {
    TweenManager tweens;
    Target x;
    int completions = 0;
    Tween pulse = tweens.To<float>(x.Get(), x.Set(), 1.0f, 0.3f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { ++completions; });
    Pass(tweens, 1000);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_GE(x.value, 0.0f);
    EXPECT_LE(x.value, 1.0f);
    pulse.Kill(true);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pulse.IsActive());
}

TEST(Tween, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    TweenManager tweens;
    Target a, b;
    int completions = 0;
    Tween stopped = tweens.To<float>(a.Get(), a.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    Tween finished = tweens.To<float>(b.Get(), b.Set(), 10.0f, 1.0f).OnComplete([&] { ++completions; });
    Pass(tweens, 1, 0.5f);

    stopped.Kill();
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_FALSE(stopped.IsComplete());
    finished.Kill(true);
    EXPECT_EQ(b.value, 10.0f);
    EXPECT_TRUE(finished.IsComplete());
    EXPECT_EQ(completions, 1);

    Pass(tweens, 5, 0.5f);
    EXPECT_EQ(a.value, 5.0f);
    EXPECT_EQ(completions, 1);
    finished.Kill(true);  // already over
    EXPECT_EQ(completions, 1);

    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill();
    EXPECT_THROW(empty.SetEase(Ease::Linear), engine::NullReferenceError);
}

TEST(Tween, KillCompleteBeforeTheFirstPassStillReadsTheStartValue) {
    TweenManager tweens;
    Target x;
    x.value = 3.0f;
    Tween tween = tweens.To<float>(x.Get(), x.Set(), 8.0f, 1.0f);
    tween.Kill(true);
    EXPECT_EQ(x.value, 8.0f);
    EXPECT_TRUE(tween.IsComplete());
}

TEST(Tween, PausedTweenHoldsItsPlace) {
    TweenManager tweens;
    Target x;
    Tween tween = tweens.To<float>(x.Get(), x.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Pass(tweens, 1, 0.25f);
    tween.Pause();
    Pass(tweens, 2, 0.25f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(x.value, 0.25f);
    tween.Play();
    Pass(tweens, 1, 0.25f);
    EXPECT_EQ(x.value, 0.5f);
}

TEST(Tween, TweenWhoseTargetIsGoneIsKilledSilently) {
    TweenManager tweens;
    Target x;
    bool alive = true;
    bool completed = false;
    Tween tween = tweens.To<float>(x.Get(), x.Set(), 1.0f, 1.0f)
                      .SetLink([&] { return alive; })
                      .OnComplete([&] { completed = true; });
    Pass(tweens, 2);
    const std::size_t writes = x.written.size();
    alive = false;
    Pass(tweens, 100);
    EXPECT_EQ(x.written.size(), writes);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Tween, FailuresInSettersAndCallbacksAreLogged) {
    engine::ScopedLogCapture log;
    TweenManager tweens;
    Target x;
    Tween broken = tweens.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("no target"); },
                                    1.0f, 1.0f);
    Tween loud = tweens.To<float>(x.Get(), x.Set(), 1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Pass(tweens, 10);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_TRUE(loud.IsComplete());
    EXPECT_EQ(log->Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"Exception in tween update: no target", "Exception in tween OnComplete: boom"}));
}

TEST(Tween, RotationTurnsTheShortestWay) {
    TweenManager tweens;
    const glm::vec3 up(0, 1, 0);
    glm::quat rotation = glm::angleAxis(glm::radians(10.0f), up);
    tweens.To<glm::quat>([&] { return rotation; }, [&](glm::quat q) { rotation = q; },
                         glm::angleAxis(glm::radians(290.0f), up), 1.0f)
        .SetEase(Ease::Linear);
    Pass(tweens, 1, 0.5f);
    // From 10° to 290° the short way passes -30° (330°), not 150°.
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), -30.0f, 1e-3f);
}

TEST(Tween, SpeedBasedDurationIsDistanceOverSpeed) {
    TweenManager tweens;
    Target x;
    x.value = 2.0f;
    Tween tween = tweens.To<float>(x.Get(), x.Set(), 12.0f, 4.0f).SetSpeedBased().SetEase(Ease::Linear);
    EXPECT_EQ(tween.Duration(), 0.0f);  // unknown until it starts
    Pass(tweens, 1, 0.5f);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(x.value, 4.0f);
    Pass(tweens, 4, 0.5f);
    EXPECT_EQ(x.value, 12.0f);
    EXPECT_FALSE(tween.IsActive());

    // A speed of 0 never arrives; a distance of 0 arrives at once.
    Target still, there;
    there.value = 5.0f;
    Tween stuck = tweens.To<float>(still.Get(), still.Set(), 1.0f, 0.0f).SetSpeedBased();
    Tween instant = tweens.To<float>(there.Get(), there.Set(), 5.0f, 3.0f).SetSpeedBased();
    Pass(tweens, 600);
    EXPECT_TRUE(stuck.IsActive());
    EXPECT_EQ(still.value, 0.0f);
    EXPECT_TRUE(instant.IsComplete());
}

TEST(Tween, MissingAccessorsAreRefused) {
    TweenManager tweens;
    try {
        tweens.To<float>(nullptr, [](float) {}, 1.0f, 1.0f);
        FAIL() << "no getter";
    } catch (const engine::MissingArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "getter");
        EXPECT_STREQ(e.what(), "A tween needs a getter to read its start value.");
    }
    EXPECT_THROW(tweens.Path([] { return glm::vec3(0); }, nullptr, {}, 1.0f), engine::MissingArgumentError);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
