#pragma once
// ScriptedInput: input that comes from code or from an InputScript instead of
// a person, delivered to the InputState one frame at a time. The headless
// platform owns one and pumps it at the start of every frame, so that what is
// queued before a frame takes effect in that frame's Input stage.
//
//   platform.PointerDown({540, 400});   // this frame: pressed
//   world.Step(40);
//   platform.PointerUp({540, 400});
//
// "Pointer" events are touch 0 when the pointer is a touch (touch screens) and
// the primary mouse button otherwise.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"
#include "engine/input/input_script.h"

namespace engine {

class InputState;

class ScriptedInput {
public:
    explicit ScriptedInput(bool pointerIsTouch = true) : pointerIsTouch_(pointerIsTouch) {}

    bool PointerIsTouch() const noexcept { return pointerIsTouch_; }
    void SetPointerIsTouch(bool isTouch) noexcept { pointerIsTouch_ = isTouch; }

    // Queues an event for the next pump.
    void Push(const InputEvent& event) { pending_.push_back(event); }
    void PointerDown(glm::vec2 position) { Push(PointerEvent(ScriptAction::Down, position, std::nullopt)); }
    void PointerMove(glm::vec2 position) { Push(PointerEvent(ScriptAction::Move, position, std::nullopt)); }
    void PointerUp(glm::vec2 position) { Push(PointerEvent(ScriptAction::Up, position, std::nullopt)); }

    // Starts a script at the next pump (its frame 0), replacing one that is still playing.
    void Play(InputScript script);
    bool IsPlaying() const noexcept { return script_.has_value(); }
    void StopScript() noexcept { script_.reset(); }

    // Delivers into `input` the queued events, then the script lines that are
    // due. `now` is the frame's unscaled time in seconds.
    void Pump(InputState& input, double now);
    // The same, handing each event to `deliver` (a platform that feeds them
    // through its own event queue).
    void Pump(const std::function<void(const InputEvent&)>& deliver, double now);

    // The event a script line or a pointer call stands for.
    InputEvent PointerEvent(ScriptAction action, glm::vec2 position, std::optional<int> touchId) const;

private:
    struct Playing {
        InputScript script;
        std::size_t next = 0;
        bool started = false;
        double startTime = 0;
        long long frame = 0;  // frames pumped since the start; 0 in the first
    };

    bool pointerIsTouch_;
    std::vector<InputEvent> pending_;
    std::optional<Playing> script_;
};

}  // namespace engine
