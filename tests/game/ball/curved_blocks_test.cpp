#include "board.h"
#include "game/ball/bezier_mover.h"
#include "game/ball/curved_base_block.h"

namespace ball_test {
namespace {

using CurvedBlocks = Board;

// Follows one visit of a curved block: where the mover started, and the
// entries and exits reported by the block's events.
struct VisitLog {
    explicit VisitLog(CurvedBaseBlock& block) {
        block.BallEntered.AddListener([this, &block] {
            ++entered;
            startT = block.Mover()->NormalizedT();
        });
        block.BallExit.AddListener([this] { ++exited; });
    }
    int entered = 0;
    int exited = 0;
    float startT = -1.0f;
};

TEST_F(CurvedBlocks, TheBallChasesTheMoverFromItsNearestPointAndLeavesAlongTheEnd) {
    struct Case {
        const char* name;
        const char* kind;
        glm::vec3 start;
        glm::vec3 heading;
        float startT;    // about where the mover starts (the ball is handed over just inside the cell)
        float length;    // the spline's
        glm::vec3 exit;  // the spline's last point
        glm::vec3 out;   // and its heading
        bool lags;       // the ball trails the mover by more than a chase step at the end
    };
    // The quarter turns from +z to +x along the arc of radius 2.5 about (2.5, -2.5),
    // 3.93 long; a ball crossing the cell along z = 0.39 meets it a third of the way
    // along, far from the mover, which then runs ahead. The S is two such arcs.
    const float arc = 3.927f;
    const Case cases[] = {
        {"quarter", "tube_quarter", {0, 0, -10}, {0, 0, 1}, 0.08f, arc, {2.5f, kBallY, 0}, {1, 0, 0}, false},
        {"quarter entered part-way", "tube_quarter", {-10, 0, 0.39f}, {1, 0, 0}, 1.0f / 3.0f, arc,
         {2.5f, kBallY, 0}, {1, 0, 0}, true},
        {"S", "tube_s", {0, 0, -10}, {0, 0, 1}, 0.03f, 2 * arc, {5, kBallY, 2.5f}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        CurvedBaseBlock& tube = PlaceBlock<CurvedBaseBlock>(c.kind, 0, 0);
        VisitLog visit(tube);
        Ball& ball = PlaceBall(c.start.x, c.start.z, c.heading);
        Launch(ball, 0.5f);
        ASSERT_EQ(ball.TargetBlock().Get(), &tube);

        StepUntil([&] { return ball.IsInBlock(); }, 200, "the ball enters the tube");
        const float enteredAt = Seconds();
        EXPECT_EQ(visit.entered, 1);
        EXPECT_NEAR(visit.startT, c.startT, 0.06f);
        // The mover starts at the spline point nearest to the ball.
        const engine::BezierSpline& spline = *tube.Mover()->Spline();
        const float startGap = glm::length(spline.GetPoint(visit.startT) - ball.Position());
        for (float t = 0; t <= 1.0f; t += 0.01f)
            EXPECT_LE(startGap, glm::length(spline.GetPoint(t) - ball.Position()) + 1e-3f) << "t " << t;
        EXPECT_EQ(tube.Mover()->speed, 9.0f);
        EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::BlockControlling);

        StepUntil([&] { return ball.BlocksLeft() == 1; }, 200, "the tube releases the ball");
        EXPECT_EQ(visit.exited, 1);
        // The mover's run from its start at the ball's speed.
        EXPECT_NEAR(Seconds() - enteredAt, (1 - visit.startT) * c.length / 9.0f, 0.05f);
        EXPECT_TRUE(Near(ball.GetTransform().Forward(), c.out, 1e-3f));
        // On the exit line; unless it lags, within a chase step of the end and
        // one free step (0.18) along the exit heading.
        const glm::vec3 offset = ball.Position() - c.exit;
        const float along = glm::dot(offset, c.out);
        EXPECT_LT(glm::length(offset - along * c.out), 0.1f);
        if (c.lags) {
            EXPECT_LT(along, -1.0f);
        } else {
            EXPECT_NEAR(along, 0.18f, 0.25f);
        }

        engine::DestroyImmediate(&tube.GetGameObject());
        engine::DestroyImmediate(&ball.GetGameObject());
        engine::DestroyImmediate(&GameRoot::Instance().GetGameObject());
    }
}

TEST_F(CurvedBlocks, TheResultIsTheLastSplinePoint) {
    CurvedBaseBlock& tube = PlaceBlock<CurvedBaseBlock>("tube_s", 10, 0, 90);
    glm::vec3 out, heading;
    ASSERT_TRUE(tube.GetResult({}, {}, out, heading));
    EXPECT_TRUE(Near(out, {12.5f, kBallY, -5}, 1e-4f));
    EXPECT_TRUE(Near(heading, {1, 0, 0}, 1e-4f));
}

// The mover of a quarter tube, stepped by hand; 0.1 s steps at 5 units/s
// cover the arc (about 3.9 units long) in eight steps.
class Mover : public Board {
protected:
    BezierMover* moverPtr = nullptr;
    int completions = 0;

    void SetUp() override {
        Board::SetUp();
        moverPtr = PlaceBlock<CurvedBaseBlock>("tube_quarter", 0, 0).Mover().Get();
        BezierMover& mover = *moverPtr;
        mover.onPathCompleted.AddListener([this] { ++completions; });
        mover.SetNormalizedT(0.0f);
    }
    // Steps until Execute reports the end; the number of steps, or -1.
    BezierMover& Get() { return *moverPtr; }
    int RunToEnd(int maxSteps = 20) {
        for (int i = 1; i <= maxSteps; ++i)
            if (!moverPtr->Execute(0.1f)) return i;
        return -1;
    }
};

TEST_F(Mover, OnceStopsAtTheEndAndReportsEachArrivalOnce) {
    BezierMover& mover = Get();
    EXPECT_TRUE(mover.MovingForward());
    EXPECT_EQ(RunToEnd(), 8);
    EXPECT_EQ(mover.NormalizedT(), 1.0f);
    EXPECT_EQ(completions, 1);
    // It faces along the spline: +x at the end.
    EXPECT_TRUE(Near(mover.GetTransform().Forward(), {1, 0, 0}, 1e-3f));
    EXPECT_TRUE(Near(mover.GetTransform().Position(), {2.5f, kBallY, 0}, 1e-3f));
    EXPECT_FALSE(mover.Execute(0.1f));  // still at the end: no second report
    EXPECT_EQ(completions, 1);

    // A new visit from part-way clears the flag at its first step.
    mover.FindNormalizedT({0.335f, kBallY, -1.25f});  // a third of the way along the arc
    EXPECT_NEAR(mover.NormalizedT(), 1.0f / 3.0f, 0.01f);
    EXPECT_TRUE(Near(mover.GetTransform().Position(), {2.5f, kBallY, 0}, 1e-3f));  // not moved by the search
    EXPECT_EQ(RunToEnd(), 6);
    EXPECT_EQ(completions, 2);
}

TEST_F(Mover, LoopWrapsAndPingPongTurnsBackForGood) {
    BezierMover& mover = Get();
    mover.travelMode = BezierMover::TravelMode::Loop;
    EXPECT_EQ(RunToEnd(), 8);
    EXPECT_GT(mover.NormalizedT(), 0.0f);  // from just past 1 to just past 0, reported on that step
    EXPECT_LT(mover.NormalizedT(), 0.2f);
    EXPECT_EQ(completions, 1);

    mover.SetNormalizedT(0.0f);
    completions = 0;
    mover.travelMode = BezierMover::TravelMode::PingPong;
    EXPECT_EQ(RunToEnd(), 8);
    EXPECT_FALSE(mover.MovingForward());
    EXPECT_LT(mover.NormalizedT(), 1.0f);
    EXPECT_GT(mover.NormalizedT(), 0.8f);
    // Backwards it never reports an end, past the start included.
    EXPECT_EQ(RunToEnd(30), -1);
    EXPECT_LT(mover.NormalizedT(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Near(mover.GetTransform().Forward(), {0, 0, -1}, 1e-3f));  // facing its way back
}

TEST_F(Mover, AtSpeedZeroItNeverArrives) {
    BezierMover& mover = Get();
    mover.speed = 0.0f;
    EXPECT_FALSE(mover.MovingForward());
    EXPECT_EQ(RunToEnd(50), -1);
    EXPECT_EQ(mover.NormalizedT(), 0.0f);
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace ball_test
