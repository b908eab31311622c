#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/base/errors.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_path.h"

namespace {

using engine::CubicBezier;
using engine::TweenPath;
using glm::vec3;

// A turn's path: the ball comes from s heading +z into the centre (p0), and
// curves out to the exit (p3) heading +x.
const vec3 kStart(0, 0, -3);
const std::vector<vec3> kTurn = {
    {0, 0, 0}, {0, 0, -2}, {0, 0, -0.2f},    // segment 1: end, control near s, control near the end
    {2.5f, 0, 0}, {0, 0, 0.2f}, {2, 0, 0}  // segment 2
};

float Polyline(const CubicBezier& curve, int chords) {
    float length = 0.0f;
    for (int i = 0; i < chords; ++i) {
        length += glm::distance(curve.Point(static_cast<float>(i) / chords), curve.Point(static_cast<float>(i + 1) / chords));
    }
    return length;
}

void ExpectNear(vec3 actual, vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(TweenPath, TwoSegmentsFromTheStartThroughGroupsOfThree) {
    const TweenPath path(kStart, kTurn, 10);
    ASSERT_EQ(path.SegmentCount(), 2);
    const CubicBezier& first = path.Segment(0);
    EXPECT_EQ(first.p0, kStart);
    EXPECT_EQ(first.p1, kTurn[1]);
    EXPECT_EQ(first.p2, kTurn[2]);
    EXPECT_EQ(first.p3, kTurn[0]);
    const CubicBezier& second = path.Segment(1);
    EXPECT_EQ(second.p0, kTurn[0]);
    EXPECT_EQ(second.p1, kTurn[4]);
    EXPECT_EQ(second.p2, kTurn[5]);
    EXPECT_EQ(second.p3, kTurn[3]);

    const float firstLength = Polyline(first, 10);
    EXPECT_EQ(path.PointAtDistance(0.0f), kStart);
    ExpectNear(path.PointAtDistance(firstLength), kTurn[0]);
    EXPECT_EQ(path.PointAtDistance(path.Length()), kTurn[3]);
    EXPECT_EQ(path.PointAtDistance(path.Length() + 5.0f), kTurn[3]);
}

TEST(TweenPath, LengthIsMeasuredWithResolutionChordsPerSegment) {
    const TweenPath path(kStart, kTurn, 10);
    const TweenPath coarse(kStart, kTurn, 1);
    EXPECT_FLOAT_EQ(path.Length(), Polyline(path.Segment(0), 10) + Polyline(path.Segment(1), 10));
    EXPECT_FLOAT_EQ(coarse.Length(), glm::distance(kStart, kTurn[0]) + glm::distance(kTurn[0], kTurn[3]));
    EXPECT_GT(path.Length(), coarse.Length());
}

TEST(TweenPath, EvenSpacingWhereTheCurveParameterIsUneven) {
    // A straight segment with both controls bunched near its start: the
    // curve's own parameter crawls there and races at the far end.
    const TweenPath path({0, 0, 0}, {{10, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, 10);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
    for (int i = 0; i <= 40; ++i) {
        const float distance = 0.25f * static_cast<float>(i);
        EXPECT_NEAR(path.PointAtDistance(distance).x, distance, 1e-3f) << distance;
    }
}

TEST(TweenPath, WaypointsMustComeInGroupsOfThree) {
    try {
        TweenPath(kStart, {{1, 0, 0}, {2, 0, 0}}, 10);
        FAIL() << "two waypoints";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(),
                     "A path takes its waypoints in groups of three (segment end, control near the start, control "
                     "near the end); got 2.");
    }
    EXPECT_THROW(TweenPath(kStart, kTurn, 0), engine::Error);
    EXPECT_EQ(TweenPath(kStart, {}, 10).PointAtDistance(1.0f), kStart);
}

// More segments and samples than a path keeps in place: the table spills to
// the heap, and a copy owns its own.
TEST(TweenPath, LongPathsMeasureLikeShortOnes) {
    std::vector<vec3> waypoints;
    const int segments = static_cast<int>(TweenPath::kInlineSegments) + 3;
    for (int i = 1; i <= segments; ++i) {
        const float x = static_cast<float>(i);
        waypoints.insert(waypoints.end(), {{x, 0, 0}, {x - 2.0f / 3.0f, 0, 0}, {x - 1.0f / 3.0f, 0, 0}});
    }
    const TweenPath original({0, 0, 0}, waypoints, static_cast<int>(TweenPath::kInlineResolution) * 2);
    const TweenPath path = original;
    EXPECT_EQ(path.SegmentCount(), segments);
    EXPECT_NEAR(path.Length(), static_cast<float>(segments), 1e-4f);
    for (int i = 0; i <= segments * 4; ++i) {
        const float distance = 0.25f * static_cast<float>(i);
        EXPECT_NEAR(path.PointAtDistance(distance).x, distance, 1e-3f) << distance;
    }
    EXPECT_THROW(path.Segment(segments), std::out_of_range);
}

TEST(PathTween, MovesFromWhereTheTargetIsWhenItStarts) {
    engine::TweenManager tweens;
    vec3 position(9, 9, 9);
    std::vector<vec3> seen;
    engine::Tween tween = tweens.Path([&] { return position; }, [&](vec3 p) { position = p; }, kTurn, 1.0f, 10)
                              .SetEase(engine::Ease::Linear);
    position = kStart;
    const TweenPath path(kStart, kTurn, 10);
    for (int i = 1; i <= 10; ++i) {
        tweens.Update(0.1f, engine::UpdateKind::Frame);
        ExpectNear(position, path.PointAtDistance(path.Length() * 0.1f * static_cast<float>(i)), 1e-4f);
    }
    EXPECT_EQ(position, kTurn[3]);
    EXPECT_FALSE(tween.IsActive());
}

TEST(PathTween, SpeedBasedDurationIsPathLengthOverSpeed) {
    engine::TweenManager tweens;
    vec3 position = kStart;
    engine::Tween tween =
        tweens.Path([&] { return position; }, [&](vec3 p) { position = p; }, kTurn, 5.0f, 10).SetSpeedBased();
    const float expected = TweenPath(kStart, kTurn, 10).Length() / 5.0f;
    const int frames = static_cast<int>(std::ceil(expected * 60.0f - 1e-3f));
    for (int i = 1; i < frames; ++i) tweens.Update(1.0f / 60.0f, engine::UpdateKind::Frame);
    EXPECT_FLOAT_EQ(tween.Duration(), expected);
    EXPECT_TRUE(tween.IsActive());
    tweens.Update(1.0f / 60.0f, engine::UpdateKind::Frame);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(position, kTurn[3]);
}

}  // namespace
