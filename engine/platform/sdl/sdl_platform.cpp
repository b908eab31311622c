#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/input/input_event.h"
#include "engine/input/input_state.h"

namespace engine {

SdlPlatform::SdlPlatform(SdlOptions options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw Error(std::string("The window system could not start: ") + SDL_GetError() +
                    ". Run with --headless where there is no display.");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::string reason = SDL_GetError();
        SDL_Quit();
        throw Error("The game window could not be opened: " + reason + ". Run with --headless where there is no display.");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw Error("No GLES 3.0 context could be made: " + reason + ".");
    }
    SDL_GL_SetSwapInterval(1);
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
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) return ddpi;
    return 0.0f;
}

void SdlPlatform::PumpEvents() {
    auto* engine = Engine::CurrentOrNull();
    InputState* input = engine ? &engine->Service<InputState>() : nullptr;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    glm::ivec2 drawable = ScreenSize();
    float sx = static_cast<float>(drawable.x) / static_cast<float>(windowW > 0 ? windowW : 1);
    float sy = static_cast<float>(drawable.y) / static_cast<float>(windowH > 0 ? windowH : 1);
    auto toScreen = [&](float x, float y) { return glm::vec2(x * sx, static_cast<float>(drawable.y) - y * sy); };

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_MOUSEMOTION:
                if (input && event.motion.which != SDL_TOUCH_MOUSEID)
                    input->Enqueue(InputEvent::MouseMove(toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (!input || event.button.which == SDL_TOUCH_MOUSEID) break;
                int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                glm::vec2 p = toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                input->Enqueue(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button) : InputEvent::MouseUp(p, button));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!input) break;
                glm::vec2 p(event.tfinger.x * static_cast<float>(drawable.x), (1.0f - event.tfinger.y) * static_cast<float>(drawable.y));
                int id = static_cast<int>(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN) input->Enqueue(InputEvent::TouchDown(id, p));
                else if (event.type == SDL_FINGERMOTION) input->Enqueue(InputEvent::TouchMove(id, p));
                else input->Enqueue(InputEvent::TouchUp(id, p));
                break;
            }
            default: break;
        }
    }
}

void SdlPlatform::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
