#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_event.h"
#include "engine/input/input_state.h"

namespace engine {
namespace {

constexpr const char* kHowToPlayHeadless =
    "Play without a window with --headless --autoplay (or --script FILE), as in "
    "./dev run -- --headless --autoplay; take a picture of the game with "
    "SDL_VIDEODRIVER=offscreen ./dev run -- --screenshot shot.png.";

// On Linux a desktop session names its display; without one SDL would only
// probe its drivers (noisily) and fall back to one that shows nothing.
bool NoDisplayNamed() {
#ifdef __linux__
    auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// The touch device that scripted touches claim to come from.
constexpr SDL_TouchID kScriptedTouchDevice = -100;

bool ShowsWindows(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

SdlPlatform::SdlPlatform(SdlOptions options) {
    if (options.requireVisibleDisplay && NoDisplayNamed())
        throw Error(std::string("There is no display to open the game's window on (neither DISPLAY nor "
                                "WAYLAND_DISPLAY is set). ") + kHowToPlayHeadless);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw Error(std::string("There is no display to open the game's window on (") + SDL_GetError() + "). " +
                    kHowToPlayHeadless);
    // A driver named in SDL_VIDEODRIVER was asked for (tests, swap counting); one SDL
    // fell back to by itself means there is no display.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool chosen = asked && *asked;
    if (options.requireVisibleDisplay && !chosen && !ShowsWindows(SDL_GetCurrentVideoDriver())) {
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
        SDL_Quit();
        throw Error("There is no display to open the game's window on (only the '" + driver +
                    "' video driver is available, which nobody can see). " + kHowToPlayHeadless);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The renderer draws a dense screen's frame straight onto the window (with
    // depth, without samples); a smaller one goes through multisampled
    // framebuffers of its own and is copied onto the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        std::string reason = SDL_GetError();
        SDL_Quit();
        throw Error("The game window could not be opened: " + reason + ". " + kHowToPlayHeadless);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw Error("No OpenGL ES 3.0 context could be made: " + reason + ". " + kHowToPlayHeadless);
    }
    const char* platform = SDL_GetPlatform();
    touchPlatform_ = std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0;
    // Adaptive vsync where the driver has it, else plain vsync.
    if (options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

SdlPlatform::~SdlPlatform() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

glm::ivec2 SdlPlatform::ScreenSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

float SdlPlatform::ScreenDpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    float ratio = windowW > 0 ? static_cast<float>(ScreenSize().x) / static_cast<float>(windowW) : 1.0f;
    return FallbackDpi(IsMobile(), ratio);
}

float SdlPlatform::FallbackDpi(bool mobile, float pixelRatio) {
    return (mobile ? 160.0f : 96.0f) * (pixelRatio > 0 ? pixelRatio : 1.0f);
}

bool SdlPlatform::IsMobile() const { return touchPlatform_ || (sawTouch_ && !sawMouse_); }

double SdlPlatform::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60.0;
}

void SdlPlatform::TakeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) ApplyWindowEvent(event);
        queued_.push_back(event);
    }
}

bool SdlPlatform::HasPendingEvents() {
    TakeEvents();
    return !queued_.empty();
}

void SdlPlatform::WaitForEvents(int timeoutMs) {
    if (!queued_.empty()) return;
    // With no event to fill in, SDL leaves the event in its queue.
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

bool SdlPlatform::TakeRedrawRequest() noexcept {
    bool redraw = redraw_;
    redraw_ = false;
    return redraw;
}

void SdlPlatform::ApplyWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: redraw_ = true; break;
        default: break;
    }
}

void SdlPlatform::PumpEvents() {
    auto* engine = Engine::CurrentOrNull();
    InputState* input = engine ? &engine->Service<InputState>() : nullptr;
    lastPumped_ = 0;
    if (input) {
        bool scripted = scripted_.IsPlaying();
        scripted_.Pump([&](const InputEvent& e) { PushAsSdlEvent(e, input); }, Time::UnscaledTime());
        if (scripted) ++lastPumped_;
    }
    TakeEvents();
    lastPumped_ += static_cast<int>(queued_.size());
    for (const SDL_Event& event : queued_) HandleEvent(event, input);
    queued_.clear();
}

void SdlPlatform::PushAsSdlEvent(const InputEvent& e, InputState* input) {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    glm::vec2 drawable(ScreenSize());
    if (drawable.x <= 0 || drawable.y <= 0) return;
    // Screen pixels (bottom-left origin) back to window units and to SDL's 0..1 touch space.
    const int wx = static_cast<int>(e.position.x * static_cast<float>(windowW) / drawable.x + 0.5f);
    const int wy = static_cast<int>((drawable.y - e.position.y) * static_cast<float>(windowH) / drawable.y + 0.5f);
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    switch (e.type) {
        case InputEventType::MouseMove:
            ev.type = SDL_MOUSEMOTION;
            ev.motion.windowID = SDL_GetWindowID(window_);
            ev.motion.x = wx, ev.motion.y = wy;
            break;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
            ev.type = e.type == InputEventType::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.windowID = SDL_GetWindowID(window_);
            ev.button.button = static_cast<Uint8>(e.button == 1 ? SDL_BUTTON_RIGHT : e.button == 2 ? SDL_BUTTON_MIDDLE
                                                                                                   : SDL_BUTTON_LEFT);
            ev.button.state = e.type == InputEventType::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            ev.button.clicks = 1;
            ev.button.x = wx, ev.button.y = wy;
            break;
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
            ev.type = e.type == InputEventType::TouchDown ? SDL_FINGERDOWN
                      : e.type == InputEventType::TouchMove ? SDL_FINGERMOTION
                                                             : SDL_FINGERUP;
            ev.tfinger.touchId = kScriptedTouchDevice;
            ev.tfinger.fingerId = e.touchId;
            ev.tfinger.x = e.position.x / drawable.x;
            ev.tfinger.y = 1.0f - e.position.y / drawable.y;
            ev.tfinger.pressure = e.type == InputEventType::TouchUp ? 0.0f : 1.0f;
            ev.tfinger.windowID = SDL_GetWindowID(window_);
            break;
        case InputEventType::TouchCancel:
            // SDL 2 has no event for it: it goes to the input state as it is.
            if (input) input->Enqueue(e);
            fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                          [&](const Finger& f) { return f.id == e.touchId; }),
                           fingers_.end());
            return;
    }
    SDL_PushEvent(&ev);
}

void SdlPlatform::CancelFingers(InputState* input) {
    if (input)
        for (const Finger& f : fingers_) input->Enqueue(InputEvent::TouchCancel(f.id, f.position));
    fingers_.clear();
}

void SdlPlatform::HandleEvent(const SDL_Event& event, InputState* input) {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    glm::ivec2 drawable = ScreenSize();
    float sx = static_cast<float>(drawable.x) / static_cast<float>(windowW > 0 ? windowW : 1);
    float sy = static_cast<float>(drawable.y) / static_cast<float>(windowH > 0 ? windowH : 1);
    auto toScreen = [&](float x, float y) { return glm::vec2(x * sx, static_cast<float>(drawable.y) - y * sy); };

    switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING: CancelFingers(input); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                CancelFingers(input);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) sawMouse_ = true;
            if (input && event.motion.which != SDL_TOUCH_MOUSEID)
                input->Enqueue(InputEvent::MouseMove(toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            sawMouse_ = true;
            if (!input) break;
            int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            glm::vec2 p = toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input->Enqueue(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button) : InputEvent::MouseUp(p, button));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            sawTouch_ = true;
            glm::vec2 p(event.tfinger.x * static_cast<float>(drawable.x), (1.0f - event.tfinger.y) * static_cast<float>(drawable.y));
            const std::int64_t id = event.tfinger.fingerId;
            auto finger = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
            if (event.type == SDL_FINGERUP) {
                if (finger != fingers_.end()) fingers_.erase(finger);
            } else if (finger != fingers_.end()) {
                finger->position = p;
            } else if (event.type == SDL_FINGERDOWN) {
                fingers_.push_back({id, p});
            }
            if (!input) break;
            if (event.type == SDL_FINGERDOWN) input->Enqueue(InputEvent::TouchDown(id, p));
            else if (event.type == SDL_FINGERMOTION) input->Enqueue(InputEvent::TouchMove(id, p));
            else input->Enqueue(InputEvent::TouchUp(id, p));
            break;
        }
        default: break;
    }
}

void SdlPlatform::Present() {
    if (!presentEnabled_) return;
    SDL_GL_SwapWindow(window_);
    ++presents_;
}

bool SdlPlatform::SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace engine
