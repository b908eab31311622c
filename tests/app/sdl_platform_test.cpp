// The SDL platform's event translation, with events pushed onto SDL's queue
// of an offscreen window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/sdl/sdl_haptic_backend.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace {

constexpr std::int64_t kHigh = std::int64_t{1} << 40;

class SdlEvents : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    SdlEvents() {
        engine::SdlOptions o;
        o.width = 400, o.height = 800, o.hidden = true, o.vsync = false;
        auto platform = std::make_unique<engine::SdlPlatform>(o);
        sdl = platform.get();
        engine = std::make_unique<engine::Engine>(std::move(platform));
    }
    void Finger(Uint32 type, std::int64_t id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void Frame() { engine->Frame(1.0 / 60.0); }

    engine::SdlPlatform* sdl = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SdlEvents, FingersKeepTheirWholeIdsAndAreCancelledWhenTheWindowLosesFocus) {
    // Two fingers whose ids differ above 32 bits only.
    Finger(SDL_FINGERDOWN, kHigh, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 2 * kHigh, 0.75f, 0.25f);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).id, kHigh);
    EXPECT_EQ(engine::Input::GetTouch(1).id, 2 * kHigh);
    EXPECT_EQ(engine::Input::GetTouch(1).position, glm::vec2(300, 600));  // bottom-left origin, pixels
    EXPECT_TRUE(engine::Input::IsMobile()) << "touch and no mouse";

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 2);
    for (const engine::Touch& t : engine::Input::Touches()) EXPECT_EQ(t.phase, engine::TouchPhase::Canceled);
    EXPECT_TRUE(engine::Input::PointerReleased());
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);

    // A lifted finger is not cancelled again.
    Finger(SDL_FINGERDOWN, kHigh, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, kHigh, 0.5f, 0.5f);
    SDL_PushEvent(&focus);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEMOTION;
    mouse.motion.x = 10, mouse.motion.y = 10;
    SDL_PushEvent(&mouse);
    Frame();
    EXPECT_FALSE(engine::Input::IsMobile()) << "a mouse came: a desktop with a touch screen";
}

int SeenMouseDowns = 0;
int CountMouseDowns(void*, SDL_Event* e) {
    if (e->type == SDL_MOUSEBUTTONDOWN) ++SeenMouseDowns;
    return 0;
}

TEST_F(SdlEvents, ScriptedInputTakesSdlsOwnEventQueue) {
    SDL_AddEventWatch(CountMouseDowns, nullptr);
    sdl->InputSource().PointerDown({100, 700});
    Frame();
    SDL_DelEventWatch(CountMouseDowns, nullptr);
    EXPECT_EQ(SeenMouseDowns, 1);
    EXPECT_TRUE(engine::Input::PointerDown());
    EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(100, 700));
}

TEST(SdlDpi, WithoutADisplayDpiTouchDevicesAssumeAPhoneAndDesktopsAScreen) {
    EXPECT_FLOAT_EQ(engine::SdlPlatform::FallbackDpi(true, 1.0f), 160.0f);
    EXPECT_FLOAT_EQ(engine::SdlPlatform::FallbackDpi(true, 3.0f), 480.0f);
    EXPECT_FLOAT_EQ(engine::SdlPlatform::FallbackDpi(false, 2.0f), 192.0f);
    EXPECT_FLOAT_EQ(engine::SdlPlatform::FallbackDpi(false, 0.0f), 96.0f);
}

}  // namespace

namespace {

TEST(SdlRumble, WithoutAControllerOrMotorEveryPulseDoesNothingAndNothingFails) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::HapticPulses pulses;
    engine::SdlHapticBackend rumble(pulses);
    rumble.Play(engine::HapticType::HeavyImpact, {});  // before haptics are on
    rumble.SetActive(true);
    for (int i = 0; i <= 9; ++i)
        EXPECT_NO_THROW(rumble.Play(static_cast<engine::HapticType>(i), {false, true, {}, -1}));
    if (rumble.DeviceCount() == 0) EXPECT_EQ(rumble.PlayedCount(), 0);
    rumble.SetActive(false);
}

}  // namespace
