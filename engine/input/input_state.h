#pragma once
// InputState: the engine's pointer, mouse and touch state for the current
// frame. Platforms queue raw events with Enqueue at any time; the queued
// events are applied, in order, at the start of the next frame's Input stage
// (hook order kInput), so every reader in a frame sees the same state.
//
// The pointer is the first touch while any touch is on the screen, and the
// mouse otherwise. "This frame" flags (down, released) are true for exactly
// one frame; a press and a release queued for the same frame both show.
//
// Main thread only. Made on first use: Engine::Service<InputState>().

#include <cstdint>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/input/input_event.h"
#include "engine/input/touch.h"

namespace engine {

class InputState : public EngineService {
public:
    static constexpr int kMouseButtons = 3;

    explicit InputState(Engine& engine);
    ~InputState() override;
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // Queues a raw event for the next Update.
    void Enqueue(const InputEvent& event);
    // Starts a new input frame and applies the queued events. The Input-stage
    // hook calls it once per frame; call it directly only in tools.
    void Update();

    // The pointer: position (the last known one while nothing is down),
    // pressed this frame, down now, released this frame.
    glm::vec2 PointerPosition() const noexcept { return pointerPosition_; }
    bool PointerDown() const noexcept;
    bool PointerHeld() const noexcept;
    bool PointerReleased() const noexcept;
    // True while the pointer is a touch (touches are on the screen this frame).
    bool PointerIsTouch() const noexcept { return !touches_.empty(); }

    // At most this many touches are tracked at once (screens report ten or
    // so); a new finger beyond them is ignored, so that scripted or hostile
    // input with countless finger ids costs a bounded time per event.
    static constexpr std::size_t kMaxTouches = 32;

    // Touches of this frame, in the order they touched down; a touch that
    // ended this frame is still listed (phase Ended or Canceled).
    const std::vector<Touch>& Touches() const noexcept { return touches_; }
    int TouchCount() const noexcept { return static_cast<int>(touches_.size()); }
    // The touch with this id, or nullptr.
    const Touch* FindTouch(std::int64_t id) const noexcept;

    glm::vec2 MousePosition() const noexcept { return mousePosition_; }
    // Buttons outside 0..2 read as never pressed.
    bool MouseButton(int button) const noexcept;
    bool MouseButtonDown(int button) const noexcept;
    bool MouseButtonUp(int button) const noexcept;

private:

    void BeginFrame();
    void Apply(const InputEvent& event);
    void ApplyTouch(const InputEvent& event);
    Touch* FindTouchMutable(std::int64_t id) noexcept;

    Engine& engine_;
    std::uint64_t hook_ = 0;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> applying_;  // the events Update is applying

    std::vector<Touch> touches_;
    std::vector<bool> touchBegan_;  // parallel to touches_: it touched down this frame
    glm::vec2 mousePosition_{0.0f};
    bool mouseHeld_[kMouseButtons] = {};
    bool mouseDown_[kMouseButtons] = {};
    bool mouseUp_[kMouseButtons] = {};
    glm::vec2 pointerPosition_{0.0f};
};

}  // namespace engine
