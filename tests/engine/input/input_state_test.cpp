#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::HeadlessOptions;
using engine::HeadlessWorld;
using engine::Input;
using engine::TouchPhase;

// One frame's pointer as a compact text: "down held released @x,y touches=n phase".
std::string Pointer() {
    std::string s;
    s += Input::PointerDown() ? "D" : "-";
    s += Input::PointerHeld() ? "H" : "-";
    s += Input::PointerReleased() ? "R" : "-";
    auto p = Input::PointerPosition();
    s += " @" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    s += " n=" + std::to_string(Input::TouchCount());
    if (Input::TouchCount() > 0) s += std::string(" ") + engine::ToString(Input::GetTouch(0).phase);
    return s;
}

TEST(InputState, TouchPointerGoesThroughItsPhasesOneFrameAtATime) {
    HeadlessWorld world;  // mobile: the pointer is touch 0
    auto& platform = world.Platform();
    std::vector<std::string> frames;
    auto step = [&] {
        world.Step();
        frames.push_back(Pointer());
    };
    platform.PointerDown({100, 200});
    step();
    step();
    platform.PointerMove({130, 240});
    step();
    platform.PointerUp({140, 250});
    step();
    step();
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "DH- @100,200 n=1 Began",
                          "-H- @100,200 n=1 Stationary",
                          "-H- @130,240 n=1 Moved",
                          "--R @140,250 n=1 Ended",
                          "--- @140,250 n=0",
                      }));
}

TEST(InputState, MousePointerOnDesktopAndAPressReleasedWithinOneFrame) {
    HeadlessWorld world(HeadlessOptions{.isMobile = false});
    world.Platform().PointerDown({10, 20});
    world.Platform().PointerUp({15, 25});
    world.Step();
    EXPECT_EQ(Pointer(), "D-R @15,25 n=0");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    world.Step();
    EXPECT_EQ(Pointer(), "--- @15,25 n=0");
}

TEST(InputState, PointerFollowsTheFirstTouchOnly) {
    HeadlessWorld world;
    auto& platform = world.Platform();
    platform.TouchDown(3, {10, 10});
    platform.TouchDown(7, {500, 500});
    world.Step();
    platform.TouchMove(7, {600, 600});
    // Moves and ends of fingers that never went down are dropped.
    platform.TouchMove(9, {1, 1});
    platform.TouchUp(9, {1, 1});
    world.Step();
    EXPECT_EQ(Pointer(), "-H- @10,10 n=2 Stationary");
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(100, 100));
    EXPECT_EQ(Input::GetTouch(1).startPosition, glm::vec2(500, 500));

    platform.TouchCancel(3, {12, 12});
    world.Step();
    EXPECT_EQ(Pointer(), "--R @12,12 n=2 Canceled");
    world.Step();
    // The remaining finger becomes the pointer; it was already down, so no new press.
    EXPECT_EQ(Pointer(), "-H- @600,600 n=1 Stationary");
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST(InputState, FingersBeyondTheTrackedOnesAreIgnoredUntilOneLifts) {
    HeadlessWorld world;
    auto& platform = world.Platform();
    const int many = static_cast<int>(engine::InputState::kMaxTouches) + 100;
    for (int id = 0; id < many; ++id) platform.TouchDown(id, {1, 1});
    world.Step();
    EXPECT_EQ(Input::TouchCount(), static_cast<int>(engine::InputState::kMaxTouches));
    EXPECT_EQ(Input::GetTouch(0).id, 0);
    // An ignored finger's moves and ends are dropped like those of any unknown finger.
    platform.TouchUp(many - 1, {1, 1});
    platform.TouchUp(0, {1, 1});
    world.Step();
    world.Step();
    platform.TouchDown(many, {2, 2});  // a place is free again
    world.Step();
    EXPECT_EQ(Input::TouchCount(), static_cast<int>(engine::InputState::kMaxTouches));
    EXPECT_EQ(Input::GetTouch(Input::TouchCount() - 1).id, many);
}

}  // namespace
