#pragma once
// The desktop platform: one resizable SDL window with a GLES 3.0 context.
// Mouse and touch events go to the engine's input state (y flipped to the
// bottom-left origin); closing the window asks the game to quit.
//
// The frame loop around it (see GameApp) uses the rest of the interface:
// TakeEvents() moves SDL's queued events into the platform's own queue and
// follows the window's state (minimised or hidden: Paused(); uncovered or
// resized: a redraw request), so the loop can look at the window without
// running a frame; PumpEvents() (the engine's input stage) hands the queued
// events to the input state. WaitForEvents() sleeps until SDL has an event.
//
// Input that does not come from SDL (a recorded script, the autoplayer) is
// given to InputSource(); at each PumpEvents it is turned into SDL events and
// pushed onto SDL's own queue, so it takes the same path as a person's input.
//
// Touch: finger ids are kept whole (64 bits). SDL 2 has no cancel event, so
// fingers still down when the window loses focus, is hidden or minimised, or
// the app is sent to the background are cancelled (TouchCancel). The platform
// counts as mobile on Android and iOS, and elsewhere once touch input has come
// and no mouse ever did. Without a DPI from the display, ScreenDpi() falls
// back to FallbackDpi().

#include <cstdint>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "engine/core/platform.h"
#include "engine/input/scripted_input.h"

struct SDL_Window;

namespace engine {

class InputState;

struct SdlOptions {
    std::string title = "Deflect";
    // Portrait, like the phones the game is made for.
    int width = 540;
    int height = 960;
    // A window that is never shown (pictures taken offscreen or under Xvfb).
    bool hidden = false;
    // Swap in step with the display's refresh.
    bool vsync = true;
    // When SDL falls back by itself to a driver that shows nobody anything
    // ("offscreen", "dummy"), there is no display: the constructor says so,
    // unless this is false. A driver named in SDL_VIDEODRIVER is always accepted.
    bool requireVisibleDisplay = true;
};

class SdlPlatform : public Platform {
public:
    // Throws engine::Error with the reason and what to do when no window can
    // be made (no display, no GLES driver).
    explicit SdlPlatform(SdlOptions options = {});
    ~SdlPlatform() override;

    glm::ivec2 ScreenSize() const override;
    float ScreenDpi() const override;
    bool IsMobile() const override;
    bool Renders() const override { return true; }
    void PumpEvents() override;
    // Swaps the window's buffers unless presenting is switched off.
    void Present() override;
    bool QuitRequested() const override { return quit_; }
    bool SetClipboardText(const std::string& text) override;

    // Moves SDL's pending events into the platform's queue and applies the window events among them.
    void TakeEvents();
    // True when queued events (SDL's or the platform's own) wait to be handled.
    bool HasPendingEvents();
    // Sleeps until SDL has an event or `timeoutMs` passes.
    void WaitForEvents(int timeoutMs);
    // Events handed to the input stage by the last PumpEvents (SDL's and scripted ones).
    int LastPumpedEvents() const noexcept { return lastPumped_; }
    // Minimised or hidden: nobody can see the game.
    bool Paused() const noexcept { return minimized_ || hidden_; }
    // True once after the window was uncovered, resized, restored or shown.
    bool TakeRedrawRequest() noexcept;
    // The refresh rate of the window's display in Hz; 60 when SDL does not know it.
    double RefreshRate() const;
    // When false, Present() leaves the window's picture as it is.
    void SetPresentEnabled(bool enabled) noexcept { presentEnabled_ = enabled; }
    // Buffer swaps so far.
    std::int64_t Presents() const noexcept { return presents_; }

    ScriptedInput& InputSource() noexcept { return scripted_; }

    // Dots per inch to assume when the display reports none: 160 on touch
    // devices (the phone baseline), 96 elsewhere, times the pixel ratio
    // (drawable pixels per window unit).
    static float FallbackDpi(bool mobile, float pixelRatio);

private:
    void ApplyWindowEvent(const SDL_Event& event);
    // Turns one SDL event into input events (or a quit request).
    void HandleEvent(const SDL_Event& event, InputState* input);
    // Pushes one scripted event onto SDL's queue as the SDL event a person's input makes.
    void PushAsSdlEvent(const InputEvent& event, InputState* input);
    // Cancels every finger still down.
    void CancelFingers(InputState* input);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
    bool minimized_ = false;
    bool hidden_ = false;
    bool redraw_ = true;
    bool presentEnabled_ = true;
    std::int64_t presents_ = 0;
    int lastPumped_ = 0;
    std::vector<SDL_Event> queued_;
    ScriptedInput scripted_{false};
    struct Finger {
        std::int64_t id;
        glm::vec2 position;
    };
    std::vector<Finger> fingers_;
    bool sawTouch_ = false;
    bool sawMouse_ = false;
    bool touchPlatform_ = false;
};

}  // namespace engine
