#pragma once
// The headless platform: a virtual screen, no window, nothing drawn. Frames
// are driven by the caller with a fixed frame time.
//
// Input comes from test code and scripts: what is queued before a frame
// (PointerDown, TouchDown, a script's due lines...) takes effect in that
// frame's Input stage. Pointer calls are touch 0 on a mobile platform and the
// primary mouse button otherwise.

#include <string>

#include "engine/core/platform.h"
#include "engine/input/scripted_input.h"

namespace engine {

struct HeadlessOptions {
    glm::ivec2 screenSize{1080, 1920};
    // A phone-like density; the long-press movement threshold is measured with it.
    float dpi = 400.0f;
    bool isMobile = true;
    double frameTime = 1.0 / 60.0;
    // Left, bottom, right, top, pixels (a phone's notch and home bar).
    glm::vec4 safeAreaInsets{0.0f};
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(HeadlessOptions options = {})
        : options_(options), input_(options.isMobile) {}

    glm::ivec2 ScreenSize() const override { return options_.screenSize; }
    float ScreenDpi() const override { return options_.dpi; }
    bool IsMobile() const override { return options_.isMobile; }
    glm::vec4 SafeAreaInsets() const override { return options_.safeAreaInsets; }
    void SetSafeAreaInsets(glm::vec4 insets) { options_.safeAreaInsets = insets; }
    bool Renders() const override { return false; }
    // Keeps the text as the clipboard's (ClipboardText), as a desktop would.
    bool SetClipboardText(const std::string& text) override {
        clipboard_ = text;
        return true;
    }
    const std::string& ClipboardText() const noexcept { return clipboard_; }
    // Hands the scripted input that is due to the running engine's input state.
    void PumpEvents() override;

    void SetScreenSize(glm::ivec2 size) { options_.screenSize = size; }
    const HeadlessOptions& Options() const noexcept { return options_; }

    void PointerDown(glm::vec2 position) { input_.PointerDown(position); }
    void PointerMove(glm::vec2 position) { input_.PointerMove(position); }
    void PointerUp(glm::vec2 position) { input_.PointerUp(position); }
    void TouchDown(std::int64_t id, glm::vec2 position) { input_.Push(InputEvent::TouchDown(id, position)); }
    void TouchMove(std::int64_t id, glm::vec2 position) { input_.Push(InputEvent::TouchMove(id, position)); }
    void TouchUp(std::int64_t id, glm::vec2 position) { input_.Push(InputEvent::TouchUp(id, position)); }
    void TouchCancel(std::int64_t id, glm::vec2 position) { input_.Push(InputEvent::TouchCancel(id, position)); }

    // Plays a script from the next frame on (see InputScript for the format).
    void PlayInputScript(InputScript script) { input_.Play(std::move(script)); }
    // Loads and plays a script file; a bad file raises engine::Error and plays nothing.
    void PlayInputScriptFile(const std::string& path) { input_.Play(InputScript::Load(path)); }
    bool InputScriptPlaying() const noexcept { return input_.IsPlaying(); }

    ScriptedInput& InputSource() noexcept { return input_; }

private:
    std::string clipboard_;
    HeadlessOptions options_;
    ScriptedInput input_;
};

}  // namespace engine
