#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/input/gesture_system.h"
#include "engine/input/long_press_gesture_recognizer.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::GestureRecognizer;
using engine::GestureState;
using engine::GestureSystem;
using engine::HeadlessOptions;
using engine::HeadlessWorld;
using engine::LongPressGestureRecognizer;

// A world with one long-press recognizer; every reported update is kept as
// "<frame>:<state>@x,y".
class LongPress : public ::testing::Test {
protected:
    void Make(HeadlessOptions options = {}) {
        world = std::make_unique<HeadlessWorld>(options);
        world->CreateScene();
        press = &GestureSystem::Instance().Add(std::make_unique<LongPressGestureRecognizer>());
        press->StateUpdated().AddListener([this](GestureRecognizer& g) {
            auto p = g.FocusPoint();
            updates.push_back(std::to_string(engine::Time::FrameCount()) + ":" + engine::ToString(g.State()) + "@" +
                              std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
        });
    }
    engine::HeadlessPlatform& Platform() { return world->Platform(); }

    std::unique_ptr<HeadlessWorld> world;
    LongPressGestureRecognizer* press = nullptr;
    std::vector<std::string> updates;
};

TEST_F(LongPress, BeginsAfterSixTenthsHeldStillThenExecutesUntilReleased) {
    Make();
    // Gestures run on real time: a paused game still recognises them.
    engine::Time::SetTimeScale(0);
    Platform().PointerDown({300, 400});
    world->Step(36);  // frame 1 is the press; frame 36 is 35/60 s later
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(press->State(), GestureState::Possible);
    world->Step();  // 0.6 s after the press
    Platform().PointerMove({350, 420});  // moving after the begin is allowed
    world->Step(2);
    Platform().PointerUp({360, 430});
    world->Step(3);
    EXPECT_EQ(updates, (std::vector<std::string>{"37:Began@300,400", "38:Executing@350,420", "39:Executing@350,420",
                                                 "40:Ended@360,430"}));
    EXPECT_EQ(press->State(), GestureState::Possible);
}

struct MovementCase {
    float dpi;
    float moved;  // pixels to the right of the press
    bool recognised;
};

class LongPressMovement : public LongPress, public ::testing::WithParamInterface<MovementCase> {};

// 0.35 cm is 55.1 px at 400 dpi, and 22.0 px at the 160 dpi assumed for a phone that reports none.
TEST_P(LongPressMovement, FailsOnlyBeyondTheAllowedDistance) {
    const MovementCase c = GetParam();
    Make(HeadlessOptions{.dpi = c.dpi});
    Platform().PointerDown({100, 100});
    world->Step(10);
    Platform().PointerMove({100 + c.moved, 100});
    world->Step(30);
    if (c.recognised) {
        ASSERT_FALSE(updates.empty());
        EXPECT_NE(updates.front().find(":Began@"), std::string::npos) << updates.front();
    } else {
        EXPECT_EQ(updates, (std::vector<std::string>{"11:Failed@" + std::to_string(100 + int(c.moved)) + ",100"}));
        // A failed press stays failed until it is lifted.
        EXPECT_EQ(press->State(), GestureState::Failed);
        Platform().PointerUp({100, 100});
        world->Step();
        EXPECT_EQ(press->State(), GestureState::Possible);
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, LongPressMovement,
                         ::testing::Values(MovementCase{400, 55, true}, MovementCase{400, 56, false},
                                           MovementCase{0, 22, true}, MovementCase{0, 23, false}),
                         [](const auto& info) {
                             return "Dpi" + std::to_string(int(info.param.dpi)) + "Moved" +
                                    std::to_string(int(info.param.moved));
                         });

TEST_F(LongPress, AnEarlyReleaseFailsAndTheNextPressStartsAfresh) {
    Make();
    Platform().PointerDown({10, 10});
    world->Step(20);
    Platform().PointerUp({10, 10});
    world->Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"21:Failed@10,10"}));
    updates.clear();
    Platform().PointerDown({20, 20});
    world->Step(37);
    EXPECT_EQ(updates, (std::vector<std::string>{"58:Began@20,20"}));
}

TEST_F(LongPress, ARecognizerGoesAwayWithItsOwner) {
    Make();
    auto& owner = engine::GameObject::Create("Owner");
    int calls = 0;
    auto& owned = GestureSystem::Instance().Add(std::make_unique<LongPressGestureRecognizer>(), &owner);
    owned.StateUpdated().AddListener([&](GestureRecognizer&) { ++calls; });
    EXPECT_EQ(GestureSystem::Instance().Count(), 2);
    engine::Destroy(&owner);
    world->Step();
    Platform().PointerDown({10, 10});
    world->Step(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(GestureSystem::Instance().Count(), 1);
    EXPECT_FALSE(updates.empty());
}

}  // namespace
