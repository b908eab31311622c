#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;
using engine::EvaluateEase;

TEST(Ease, CurvesAtSamplePoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    for (const Case& c : {
             Case{Ease::Linear, 0.3f, 0.3f},
             Case{Ease::InQuad, 0.5f, 0.25f},
             Case{Ease::OutQuad, 0.5f, 0.75f},
             Case{Ease::OutQuad, 0.25f, 0.4375f},
             Case{Ease::InOutQuad, 0.25f, 0.125f},
             Case{Ease::InOutQuad, 0.75f, 0.875f},
             Case{Ease::InCubic, 0.5f, 0.125f},
             Case{Ease::OutCubic, 0.5f, 0.875f},
             Case{Ease::InOutCubic, 0.25f, 0.0625f},
             Case{Ease::InSine, 0.5f, 1.0f - std::cos(0.785398163f)},
             Case{Ease::OutSine, 0.5f, std::sin(0.785398163f)},
             Case{Ease::InOutSine, 0.5f, 0.5f},
             Case{Ease::InBack, 0.5f, -0.0876975f},
             Case{Ease::OutBack, 0.5f, 1.0876975f},
         }) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << engine::ToString(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveMeetsItsEndsExactlyAndClampsItsInput) {
    for (int i = 0; i <= static_cast<int>(Ease::OutBack); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << engine::ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << engine::ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << engine::ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << engine::ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, NAN), 0.0f) << engine::ToString(ease);
    }
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    EXPECT_STREQ(engine::ToString(Ease::InOutQuad), "InOutQuad");
}

}  // namespace
