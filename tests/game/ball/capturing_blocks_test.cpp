#include "board.h"
#include "engine/render/particle_system.h"
#include "game/ball/gates.h"
#include "game/ball/hole.h"
#include "game/ball/turn.h"

namespace ball_test {
namespace {

using CapturingBlocks = Board;

TEST_F(CapturingBlocks, ATurnSendsTheBallOutAtTheSamePlaceAndHeadingFromEverySide) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 heading;
    };
    // The turn faces +x: the ball leaves at (2.5, ball height, 0) heading +x.
    const glm::vec3 exit(2.5f, kBallY, 0);
    for (const Case c : {Case{"from the south", {0, 0, -10}, {0, 0, 1}}, Case{"from the west", {-10, 0, 0}, {1, 0, 0}},
                         Case{"from the exit side", {10, 0, 0}, {-1, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        StartGame();
        Turn& turn = PlaceBlock<Turn>("turn", 0, 0, 90);
        Ball& ball = PlaceBall(c.start.x, c.start.z, c.heading);
        Launch(ball, 0.5f);
        ASSERT_EQ(ball.TargetBlock().Get(), &turn);

        StepUntil([&] { return ball.IsInBlock(); }, 200, "the ball enters the turn");
        EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::BlockControlling);
        const float enteredAt = Seconds();
        world.StepSeconds(0.12);  // the rotation is done after 0.1 s, long before the path
        EXPECT_TRUE(ball.IsInBlock());
        EXPECT_TRUE(Near(ball.GetTransform().Forward(), {1, 0, 0}, 1e-4f));

        StepUntil([&] { return ball.BlocksLeft() == 1; }, 200, "the turn releases the ball");
        EXPECT_GT(Seconds() - enteredAt, 0.3f);
        // Released at the exit and already one free step (9 units/s * 0.02 s) along the new heading.
        EXPECT_TRUE(Near(ball.Position(), exit + glm::vec3(0.18f, 0, 0), 0.2f));
        EXPECT_TRUE(Near(ball.GetTransform().Forward(), {1, 0, 0}, 1e-4f));
        EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::FreeMove);

        engine::DestroyImmediate(&turn.GetGameObject());
        engine::DestroyImmediate(&ball.GetGameObject());
        engine::DestroyImmediate(&GameRoot::Instance().GetGameObject());
    }
}

// Turns release the ball on their cell's edge, where it touches the next
// cell; the block there must still take it, and so must a block that the
// ball comes back to.
TEST_F(CapturingBlocks, BlocksOnNeighbouringCellsTakeTheBallOneAfterTheOther) {
    GameRoot& root = StartGame();
    PlaceBlock<Turn>("turn", 0, 0, 90);  // east
    PlaceBlock<Turn>("turn", 5, 0, 0);   // north
    PlaceBlock<Turn>("turn", 5, 5, 90);  // east
    PlaceBlock("reflector", 10, 5);      // back west, into the last turn again
    Ball& ball = PlaceBall(0, -10, {0, 0, 1});
    Launch(ball, 1.0f);
    StepUntil([&] { return ball.BlocksLeft() == 5; }, 400, "turn, turn, turn, reflector, turn");
    EXPECT_TRUE(Near(ball.GetTransform().Forward(), {1, 0, 0}, 1e-4f));
    EXPECT_EQ(root.CurrentState(), GameStates::Game);
}

TEST_F(CapturingBlocks, AFailingHapticPulseIsLoggedAndTheTurnGoesOn) {
    StartGame();
    engine::Haptics::Recorder()->SetFailure("the motor is gone");
    PlaceBlock<Turn>("turn", 0, 0, 90);
    Ball& ball = PlaceBall(0, -10, {0, 0, 1});
    Launch(ball, 0.5f);
    StepUntil([&] { return ball.BlocksLeft() == 1; }, 300, "the turn releases the ball");
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error), std::vector<std::string>{"the motor is gone"});
    EXPECT_EQ(engine::Haptics::Recorder()->FailedCount(), 1);
}

TEST_F(CapturingBlocks, AHoleLosesTheLevelWhenTheBallHasFallenIn) {
    GameRoot& root = StartGame();
    PlaceBlock<Hole>("hole", 0, 0);
    Ball& ball = PlaceBall(0, -10, {0, 0, 1});
    Launch(ball, 0.5f);
    StepUntil([&] { return ball.IsInBlock(); }, 200, "the ball enters the hole");

    StepUntil([&] { return root.CurrentState() == GameStates::Finish; }, 200, "the level ends");
    // The fall ends 2 units below the hole's centre, arriving from straight above.
    EXPECT_TRUE(Near(ball.Position(), {0, kBallY - 2, 0}, 1e-3f));
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);  // lost: the level stays
    EXPECT_EQ(ball.BlocksLeft(), 0);
    EXPECT_EQ(ball.CurrentMoveState(), Ball::MoveState::BlockControlling);
    world.Step(30);
    EXPECT_TRUE(Near(ball.Position(), {0, kBallY - 2, 0}, 1e-3f));  // never released
}

TEST_F(CapturingBlocks, TheGatesWin750MillisecondsAfterEntryEvenWhenThePathIsLonger) {
    GameRoot& root = StartGame();
    Gates& gates = PlaceBlock<Gates>("gates", 0, 0);
    const auto effects = gates.GetGameObject().GetComponentsInChildren<engine::ParticleSystem>();
    ASSERT_EQ(effects.size(), 2u);
    Ball& ball = PlaceBall(0, -5, {0, 0, 1});
    Launch(ball, 0.0f);  // 3 units/s: the path to the end point takes longer than 750 ms
    StepUntil([&] { return ball.IsInBlock(); }, 200, "the ball enters the gates");
    const float enteredAt = Seconds();

    world.StepSeconds(0.2);
    EXPECT_FALSE(effects[0]->IsPlaying());
    StepUntil([&] { return effects[0]->IsPlaying(); }, 10, "the effects start");
    EXPECT_NEAR(Seconds() - enteredAt, 0.25f, 0.04f);
    EXPECT_TRUE(effects[1]->IsPlaying());
    EXPECT_EQ(root.CurrentState(), GameStates::Game);

    StepUntil([&] { return root.CurrentState() == GameStates::Finish; }, 40, "the win");
    EXPECT_NEAR(Seconds() - enteredAt, 0.75f, 0.04f);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);  // won
    EXPECT_GT(glm::length(ball.Position() - glm::vec3(0, kBallY, 0)), 0.2f);  // still on its way to the end point
    world.StepSeconds(1.5);
    EXPECT_TRUE(Near(ball.Position(), {0, kBallY, 0}, 1e-3f));  // and it gets there, captured for good
    EXPECT_TRUE(ball.IsInBlock());
}

TEST_F(CapturingBlocks, TheExitLimitSlowsTheBallToAStopInHalfASecondAndLoses) {
    GameRoot& root = StartGame(1);
    PlaceBlock<Turn>("turn", 0, 0, 90);
    Ball& ball = PlaceBall(0, -10, {0, 0, 1});
    Launch(ball, 0.5f);
    StepUntil([&] { return ball.BlocksLeft() == 1; }, 300, "the turn releases the ball");
    ASSERT_TRUE(ball.ForcedSpeed().has_value());
    // Taken from the speed at release (9), and already falling in this frame's tween pass.
    EXPECT_LT(*ball.ForcedSpeed(), 9.0f);
    EXPECT_GT(*ball.ForcedSpeed(), 8.0f);
    const float releasedAt = Seconds();

    float lastSpeed = ball.GetSpeed();
    glm::vec3 lastPosition = ball.Position();
    world.Step(10);
    EXPECT_LT(ball.GetSpeed(), lastSpeed);  // slower, but still moving on
    EXPECT_GT(ball.Position().x, lastPosition.x);
    EXPECT_EQ(root.CurrentState(), GameStates::Game);

    StepUntil([&] { return root.CurrentState() == GameStates::Finish; }, 40, "the loss");
    EXPECT_NEAR(Seconds() - releasedAt, 0.5f, 0.04f);
    EXPECT_EQ(*ball.ForcedSpeed(), 0.0f);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);
    lastPosition = ball.Position();
    world.Step(10);
    EXPECT_EQ(ball.Position(), lastPosition);
}

}  // namespace
}  // namespace ball_test
