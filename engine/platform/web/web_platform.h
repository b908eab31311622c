#pragma once
// The browser platform: two canvases that fill the page, each with a WebGL2
// context (the same GLES 3.0 dialect as the desktop). Browser build only.
// The screen is the page at the device pixel ratio (at most 2 on a phone).
// The 3D scene is drawn into "#canvas", whose drawing buffer is the screen's
// size times the scene scale (SetSceneScale): the browser scales it up to
// the page when it composes it, which costs the game nothing. The interface
// is drawn at the screen's full size into "#interface", a transparent canvas
// above it that lets touches through (made here when the page has none).
// WebLayeredBackend draws into both.
//
// Input: touches on the canvas, and the mouse (pressed on the canvas, moved
// and released anywhere on the window, so a drag that leaves the canvas still
// ends). Positions are in drawing-buffer pixels from the bottom-left corner.
// The page's own scrolling and zooming are suppressed.
//
// Visibility: while the page is hidden the browser's frame callback is paused
// (emscripten_pause_main_loop) and the sound suspended; both resume when the
// page shows again. The frame loop bounds one frame's time, so the hidden
// time does not count.
//
// Rest: once the game has settled (nothing moving, nothing new to draw) the
// app calls Rest(), which stops the browser's frame callback, so a page at
// rest costs nothing; the picture stays on the canvas. Input, a resize, the
// page being shown again or Wake() (the page's Module.deflectWake(), for
// example after the graphics context came back) starts the frames again.
//
// Graphics context loss: when the browser takes the WebGL2 context away the
// frames stop (the game stays where it was) and the page shows "Restoring
// the picture…" (Module.onContextLost). When it gives the context back, the
// GL object names of the lost context are forgotten (nothing of the old
// context is called again) and TakeContextRestored() tells the app, which
// makes every GL resource again, before the frames go on
// (Module.onContextRestored hides the notice).
//
// Sound: emscripten's OpenAL plays through Web Audio, which browsers start
// only from a player's gesture; every gesture resumes it until it runs.
//
// Main thread only; one WebPlatform at a time.

#include <glm/vec4.hpp>

#include "engine/core/platform.h"

namespace engine {

class WebPlatform : public Platform {
public:
    // Throws engine::Error when the page has no canvas "#canvas" or the
    // browser gives no WebGL2 context. The scene's context is current after.
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    glm::ivec2 ScreenSize() const override { return size_; }
    // CSS assumes 96 pixels to the inch; phones show about 160 CSS pixels to
    // the inch. Either is scaled by the device pixel ratio.
    float ScreenDpi() const override;
    // True where the page is used by touch (a coarse pointer).
    bool IsMobile() const override { return mobile_; }
    bool Renders() const override { return true; }
    // Follows the canvas's size on the page and the device pixel ratio.
    void PumpEvents() override;

    // The page's safe-area insets (env(safe-area-inset-*)) in drawing-buffer
    // pixels: x left, y bottom, z right, w top.
    glm::vec4 SafeAreaInsets() const override { return safeArea_; }
    // Through the page's clipboard API (navigator.clipboard.writeText), which
    // answers later: LastClipboardWrite() is Pending until the browser has
    // made the copy or refused it (its permissions), and the answer wakes the frames.
    bool SetClipboardText(const std::string& text) override;
    ClipboardWrite LastClipboardWrite() const override { return clipboard_; }
    // The browser's answer to write number `write` (older writes' answers are ignored).
    void OnClipboardAnswer(int write, bool copied);
    double DevicePixelRatio() const noexcept { return pixelRatio_; }

    // How finely the scene canvas is drawn (0.25 to 1 of the screen in each
    // direction); its drawing buffer follows at once (and is cleared then).
    void SetSceneScale(float scale);
    float SceneScale() const noexcept { return sceneScale_; }
    // The scene canvas's drawing buffer in pixels.
    glm::ivec2 SceneSize() const noexcept { return sceneSize_; }
    // Make the scene's or the interface's context current for the GL calls that follow.
    void UseSceneContext() const;
    void UseInterfaceContext() const;
    bool Hidden() const noexcept { return hidden_; }

    // Stops the frame callback until the next wake (see the header comment).
    void Rest();
    bool Resting() const noexcept { return resting_; }
    // Something happened that the game must see: frames run again.
    void Wake();
    bool ContextLost() const noexcept { return contextLost_; }
    // True once after the context came back: the app makes its GL resources again.
    bool TakeContextRestored() noexcept {
        bool restored = restored_;
        restored_ = false;
        return restored;
    }
    // `layer` 0: the scene's context, 1: the interface's. The frames wait
    // until every lost one is back.
    void OnContextLost(int layer);
    void OnContextRestored(int layer);

    // True when input, a resize or a wake came since the last call.
    bool TakeEvents() noexcept {
        bool any = events_;
        events_ = false;
        return any;
    }

    // For the callbacks of the html5 API.
    void OnVisibility(bool hidden);
    glm::vec2 ToScreen(double cssX, double cssY) const;
    // The other way: a screen point as CSS pixels from the page's top-left corner.
    glm::vec2 ToPage(glm::vec2 screen) const;

private:
    void Resize();

    int context_ = 0;           // the scene's
    int interfaceContext_ = 0;  // the interface's
    glm::ivec2 size_{1, 1};
    glm::ivec2 sceneSize_{1, 1};
    float sceneScale_ = 1.0f;
    int lostLayers_ = 0;  // bits: 1 the scene's context, 2 the interface's
    glm::dvec2 cssSize_{1.0, 1.0};
    double pixelRatio_ = 1.0;
    glm::vec4 safeArea_{0.0f};
    bool mobile_ = false;
    bool hidden_ = false;
    bool resting_ = false;
    bool contextLost_ = false;
    bool restored_ = false;
    bool events_ = false;
    int clipboardWrites_ = 0;
    ClipboardWrite clipboard_ = ClipboardWrite::Refused;
};

}  // namespace engine
