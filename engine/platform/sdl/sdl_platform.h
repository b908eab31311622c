#pragma once
// The desktop platform: one resizable SDL window with a GLES 3.0 context.
// Mouse and touch events go to the engine's input state (y flipped to the
// bottom-left origin); closing the window asks the game to quit.

#include <memory>
#include <string>

#include "engine/core/platform.h"

struct SDL_Window;

namespace engine {

struct SdlOptions {
    std::string title = "Deflect";
    // Portrait, like the phones the game is made for.
    int width = 540;
    int height = 960;
};

class SdlPlatform : public Platform {
public:
    // Throws engine::Error with SDL's reason when no window can be made
    // (no display, no GLES driver).
    explicit SdlPlatform(SdlOptions options = {});
    ~SdlPlatform() override;

    glm::ivec2 ScreenSize() const override;
    float ScreenDpi() const override;
    bool IsMobile() const override { return false; }
    bool Renders() const override { return true; }
    void PumpEvents() override;
    void Present() override;
    bool QuitRequested() const override { return quit_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
};

}  // namespace engine
