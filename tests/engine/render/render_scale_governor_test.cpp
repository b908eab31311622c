/*
 * Feeds frame times to a fresh governor and checks which render scale step it settles on, where a
 * higher index is a coarser step. Time exists only as the seconds passed to Note, so nothing
 * depends on a real clock. Counts of frames are taken from the governor's own constants, which
 * lets the tests stop exactly at the frame where a decision falls. The tests go from stepping
 * down, through what must not count as slowness, to stepping back up.
 */
#include <gtest/gtest.h>

#include "engine/render/render_scale_governor.h"

namespace {

using engine::RenderScaleGovernor;

// Returns how many of the calls to Note reported a change of step, not how far the step moved: a
// jump from 0 to 4 counts once.
int Feed(RenderScaleGovernor& governor, double seconds, int frames) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) changes += governor.Note(seconds) ? 1 : 0;
    return changes;
}

// How far one look at slow frames steps down: by how much too slow they are.
TEST(RenderScaleGovernor, SlowFramesStepDownAsFarAsTheyAreTooSlow) {
    struct Case {
        double seconds;
        std::size_t step;
    };
    for (const Case c : {Case{1.0 / 60.0, 0}, Case{1.0 / 35.0, 1}, Case{1.0 / 15.0, 2}, Case{1.0 / 4.0, 4}}) {
        SCOPED_TRACE(c.seconds);
        RenderScaleGovernor governor;
        // One frame short of a full window nothing may change yet; the single frame fed next
        // completes it.
        EXPECT_EQ(Feed(governor, c.seconds, RenderScaleGovernor::kWindow - 1), 0);
        Feed(governor, c.seconds, 1);
        EXPECT_EQ(governor.StepIndex(), c.step);
    }
    RenderScaleGovernor governor;
    Feed(governor, 1.0 / 30.0, RenderScaleGovernor::kWindow);
    EXPECT_EQ(governor.Step(), (engine::RenderScaleStep{1.0f, false})) << "multisampling goes first";
    // Half a second is still counted as a slow frame, unlike the five-second pauses in the next
    // test.
    Feed(governor, 0.5, 1000);
    EXPECT_EQ(governor.StepIndex(), RenderScaleGovernor::kSteps.size() - 1) << "and no further than the coarsest";
}

TEST(RenderScaleGovernor, APauseIsLeftOutAndOneSlowFrameInManyDoesNotCount) {
    RenderScaleGovernor governor;
    for (int i = 0; i < 200; ++i) governor.Note(5.0);  // a rest, a hidden page
    EXPECT_EQ(governor.StepIndex(), 0u);
    // One frame in eight takes twice as long, so the mean is 9/480 s, about 53 frames a second,
    // and the step must hold.
    for (int i = 0; i < 200; ++i) {
        governor.Note(1.0 / 30.0);
        for (int k = 0; k < 7; ++k) governor.Note(1.0 / 60.0);
    }
    EXPECT_EQ(governor.StepIndex(), 0u);
}

TEST(RenderScaleGovernor, FastFramesTryTheFinerStepAndAFailedTryWaitsTwiceAsLong) {
    RenderScaleGovernor governor;
    Feed(governor, 1.0 / 15.0, RenderScaleGovernor::kWindow);
    ASSERT_EQ(governor.StepIndex(), 2u);
    EXPECT_EQ(Feed(governor, 1.0 / 60.0, RenderScaleGovernor::kFastFrames), 1);
    EXPECT_EQ(governor.StepIndex(), 1u);
    Feed(governor, 1.0 / 30.0, RenderScaleGovernor::kWindow);  // too slow there
    ASSERT_EQ(governor.StepIndex(), 2u);
    // After the failed try the first kFastFrames frames change nothing; the second batch completes
    // the doubled wait.
    EXPECT_EQ(Feed(governor, 1.0 / 60.0, RenderScaleGovernor::kFastFrames), 0);
    EXPECT_EQ(Feed(governor, 1.0 / 60.0, RenderScaleGovernor::kFastFrames), 1);
    EXPECT_EQ(governor.StepIndex(), 1u);
}

}  // namespace
