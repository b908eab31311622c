#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/errors.h"
#include "engine/tween/tween_manager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::UpdateKind;
using glm::vec3;

constexpr float kFrame = 1.0f / 60.0f;

// A tutorial hand: an alpha, a uniform scale and a position on the screen.
struct Hand {
    float alpha = 0.0f;
    float scale = 1.2f;
    vec3 position{100, 200, 0};

    Tween Fade(TweenManager& tweens, float to, float duration) {
        return tweens.To<float>([this] { return alpha; }, [this](float a) { alpha = a; }, to, duration);
    }
    Tween Scale(TweenManager& tweens, float to, float duration) {
        return tweens.To<float>([this] { return scale; }, [this](float s) { scale = s; }, to, duration);
    }
    Tween Move(TweenManager& tweens, vec3 to, float duration) {
        return tweens.To<vec3>([this] { return position; }, [this](vec3 p) { position = p; }, to, duration);
    }
};

// The demonstration loop: fade in, press, travel, release; 2.1 s, endless.
Sequence Demonstration(TweenManager& tweens, Hand& hand) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Insert(0.0f, hand.Fade(tweens, 1.0f, 0.15f))
        .Insert(0.1f, hand.Scale(tweens, 0.85f, 0.2f))
        .Insert(0.3f, hand.Move(tweens, {600, 900, 0.5f}, 1.5f))
        .Insert(1.8f, hand.Scale(tweens, 1.0f, 0.3f));
    sequence.SetLoops(-1, LoopType::Restart);
    return sequence;
}

TEST(Sequence, ChildrenPlayInTheirSlots) {
    TweenManager tweens;
    Hand hand;
    Sequence sequence = Demonstration(tweens, hand);
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.1f);

    tweens.Update(0.05f, UpdateKind::Frame);
    EXPECT_FLOAT_EQ(hand.alpha, engine::EvaluateEase(Ease::OutQuad, 0.05f / 0.15f));
    EXPECT_FLOAT_EQ(hand.scale, 1.2f);  // its slot starts at 0.1 s
    tweens.Update(0.25f, UpdateKind::Frame);  // 0.3 s
    EXPECT_EQ(hand.alpha, 1.0f);
    EXPECT_FLOAT_EQ(hand.scale, 0.85f);
    EXPECT_EQ(hand.position, vec3(100, 200, 0));
    tweens.Update(1.5f, UpdateKind::Frame);  // 1.8 s
    EXPECT_EQ(hand.position, vec3(600, 900, 0.5f));
    EXPECT_FLOAT_EQ(hand.scale, 0.85f);
    tweens.Update(0.29f, UpdateKind::Frame);  // 2.09 s
    EXPECT_NEAR(hand.scale, 1.0f, 1e-3f);
    EXPECT_TRUE(sequence.IsActive());
}

TEST(Sequence, LoopingSequenceRestartsFromTheStateOfItsFirstStart) {
    TweenManager tweens;
    Hand hand;
    Demonstration(tweens, hand);
    struct Frame {
        float alpha, scale;
        vec3 position;
    };
    std::vector<Frame> first;
    for (int i = 0; i < 126; ++i) {  // 2.1 s
        tweens.Update(kFrame, UpdateKind::Frame);
        first.push_back({hand.alpha, hand.scale, hand.position});
    }
    // Just before 2.1 s the hand is released on its destination; at 2.1 s
    // the next loop has begun, from the state at the first start.
    EXPECT_NEAR(first[124].scale, 1.0f, 1e-3f);
    EXPECT_EQ(first[124].position, vec3(600, 900, 0.5f));
    EXPECT_NEAR(first.back().alpha, 0.0f, 1e-4f);
    EXPECT_EQ(first.back().scale, 1.2f);
    EXPECT_EQ(first.back().position, vec3(100, 200, 0));

    // Every later loop begins with the hand back on its entry, at the first
    // loop's scale, and repeats the first loop frame by frame.
    for (int loop = 1; loop <= 3; ++loop) {
        for (int i = 0; i < 126; ++i) {
            tweens.Update(kFrame, UpdateKind::Frame);
            const Frame& expected = first[static_cast<std::size_t>(i)];
            ASSERT_NEAR(hand.alpha, expected.alpha, 1e-3f) << loop << ":" << i;
            ASSERT_NEAR(hand.scale, expected.scale, 1e-3f) << loop << ":" << i;
            ASSERT_NEAR(hand.position.x, expected.position.x, 0.05f) << loop << ":" << i;
            ASSERT_NEAR(hand.position.y, expected.position.y, 0.05f) << loop << ":" << i;
        }
    }
}

TEST(Sequence, KillLeavesTheChildrenWhereTheyAre) {
    TweenManager tweens;
    Hand hand;
    Sequence sequence = Demonstration(tweens, hand);
    for (int i = 0; i < 60; ++i) tweens.Update(kFrame, UpdateKind::Frame);  // 1 s: travelling
    const vec3 there = hand.position;
    EXPECT_NE(there, vec3(100, 200, 0));
    sequence.Kill();
    for (int i = 0; i < 60; ++i) tweens.Update(kFrame, UpdateKind::Frame);
    EXPECT_EQ(hand.position, there);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Sequence, AppendQueuesChildrenAndCallbacksRunInOrder) {
    TweenManager tweens;
    Hand hand;
    std::vector<std::string> events;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(hand.Fade(tweens, 1.0f, 0.2f).OnComplete([&] { events.push_back("faded"); }))
        .Append(hand.Scale(tweens, 2.0f, 0.3f).OnComplete([&] { events.push_back("scaled"); }));
    sequence.OnComplete([&] { events.push_back("sequence"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);

    tweens.Update(0.25f, UpdateKind::Frame);
    EXPECT_EQ(events, std::vector<std::string>{"faded"});
    EXPECT_EQ(hand.alpha, 1.0f);
    EXPECT_GT(hand.scale, 1.2f);
    tweens.Update(0.25f, UpdateKind::Frame);
    EXPECT_EQ(events, (std::vector<std::string>{"faded", "scaled", "sequence"}));
    EXPECT_EQ(hand.scale, 2.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(Sequence, BackAndForthPlaysTheTimelineBackToTheStart) {
    TweenManager tweens;
    Hand hand;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(hand.Fade(tweens, 1.0f, 0.2f)).Append(hand.Move(tweens, {0, 0, 0}, 0.2f));
    sequence.SetLoops(2, LoopType::Yoyo);
    tweens.Update(0.4f, UpdateKind::Frame);
    EXPECT_EQ(hand.alpha, 1.0f);
    EXPECT_EQ(hand.position, vec3(0, 0, 0));
    tweens.Update(0.1f, UpdateKind::Frame);  // back through the move
    EXPECT_EQ(hand.alpha, 1.0f);
    EXPECT_GT(hand.position.x, 0.0f);
    tweens.Update(0.3f, UpdateKind::Frame);
    EXPECT_EQ(hand.alpha, 0.0f);
    EXPECT_EQ(hand.position, vec3(100, 200, 0));
    EXPECT_TRUE(sequence.IsComplete());
}

TEST(Sequence, KillCompleteFinishesEveryChild) {
    TweenManager tweens;
    Hand hand;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(hand.Fade(tweens, 1.0f, 0.2f)).Append(hand.Scale(tweens, 3.0f, 0.3f));
    tweens.Update(0.1f, UpdateKind::Frame);
    sequence.Kill(true);
    EXPECT_EQ(hand.alpha, 1.0f);
    EXPECT_EQ(hand.scale, 3.0f);
    EXPECT_TRUE(sequence.IsComplete());
}

TEST(Sequence, AChildWhoseTargetIsGoneKillsTheSequenceSilently) {
    TweenManager tweens;
    Hand hand;
    bool alive = true;
    bool completed = false;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(hand.Fade(tweens, 1.0f, 0.5f).SetLink([&] { return alive; }));
    sequence.Append(hand.Scale(tweens, 3.0f, 0.5f));
    sequence.OnComplete([&] { completed = true; });
    tweens.Update(0.1f, UpdateKind::Frame);
    alive = false;
    const float alpha = hand.alpha;
    tweens.Update(2.0f, UpdateKind::Frame);
    EXPECT_EQ(hand.alpha, alpha);
    EXPECT_EQ(hand.scale, 1.2f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(Sequence, RefusesTweensItCannotPlace) {
    TweenManager tweens;
    Hand hand;
    Tween played = hand.Fade(tweens, 1.0f, 1.0f);
    tweens.Update(0.1f, UpdateKind::Frame);
    Sequence sequence = tweens.CreateSequence();
    Tween taken = hand.Fade(tweens, 1.0f, 1.0f);
    tweens.CreateSequence().Append(taken);
    Tween killed = hand.Fade(tweens, 1.0f, 1.0f);
    killed.Kill();

    struct Case {
        Tween tween;
        float at;
        const char* message;
    };
    const Case cases[] = {
        {played, 0.0f, "Only a new tween can join a sequence; this one has already played or was killed."},
        {killed, 0.0f, "Only a new tween can join a sequence; this one has already played or was killed."},
        {taken, 0.0f, "This tween is already in a sequence."},
        {sequence, 0.0f, "A sequence cannot contain itself."},
        {hand.Fade(tweens, 1.0f, 2.0f).SetSpeedBased(), 0.0f,
         "A speed-based tween cannot join a sequence: its duration is known only once it starts."},
        {hand.Fade(tweens, 1.0f, 1.0f).SetLoops(-1), 0.0f,
         "A tween with endless loops cannot join a sequence; give it a number of loops."},
        {hand.Fade(tweens, 1.0f, 1.0f), -0.5f, "A tween in a sequence needs a start time of 0 or more."},
    };
    for (const Case& c : cases) {
        try {
            sequence.Insert(c.at, c.tween);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const engine::NotSupportedError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(sequence.Insert(0.0f, Tween()), engine::MissingArgumentError);
    EXPECT_THROW(taken.Kill(), engine::NotSupportedError);

    Sequence started = tweens.CreateSequence();
    started.Append(hand.Fade(tweens, 1.0f, 1.0f));
    tweens.Update(0.1f, UpdateKind::Frame);
    EXPECT_THROW(started.Append(hand.Scale(tweens, 1.0f, 1.0f)), engine::NotSupportedError);

    // A sequence inside a sequence is fine, as long as it does not close a circle.
    Sequence inner = tweens.CreateSequence();
    Sequence outer = tweens.CreateSequence();
    outer.Append(inner);
    EXPECT_THROW(inner.Append(outer), engine::NotSupportedError);
}

}  // namespace
