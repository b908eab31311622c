#pragma once
// What the engine needs of the machine it runs on. The headless platform
// (tests, tools) and the desktop and browser platforms implement it.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// How a clipboard write went (Platform::LastClipboardWrite).
enum class ClipboardWrite { Pending, Copied, Refused };

class Platform {
public:
    virtual ~Platform() = default;
    // The drawable size in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // Dots per inch of the display; 0 when unknown.
    virtual float ScreenDpi() const { return 0.0f; }
    // The screen's edges that system bars, notches or rounded corners cover:
    // left, bottom, right, top, in pixels of ScreenSize(). Zero on the desktop.
    virtual glm::vec4 SafeAreaInsets() const { return glm::vec4(0.0f); }
    // True on phones and tablets (touch is the main input).
    virtual bool IsMobile() const { return false; }
    // False for the headless platform: nothing is drawn.
    virtual bool Renders() const { return false; }
    // Called at the start of every frame, before the input stage hooks.
    virtual void PumpEvents() {}
    // Called after the render stage.
    virtual void Present() {}
    // True once the user asked to quit.
    virtual bool QuitRequested() const { return false; }
    // Puts `text` on the system clipboard; false when this platform has none
    // or the system refused at once. Where the system answers later (the
    // browser asks the page's permissions), true means the write started, and
    // LastClipboardWrite() tells how it went.
    virtual bool SetClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
    // The outcome of the last write SetClipboardText started: Pending until
    // the system has answered, then Copied or Refused. Platforms that write
    // at once answer Copied.
    virtual ClipboardWrite LastClipboardWrite() const { return ClipboardWrite::Copied; }
};

}  // namespace engine
