#include "engine/input/scripted_input.h"

#include "engine/input/input_state.h"

namespace engine {
namespace {
// Frame times are sums of floating-point steps: 30 frames of 1/60 s must reach 0.5 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void ScriptedInput::Play(InputScript script) { script_ = Playing{std::move(script)}; }

InputEvent ScriptedInput::PointerEvent(ScriptAction action, glm::vec2 position, std::optional<int> touchId) const {
    if (touchId || pointerIsTouch_) {
        std::int64_t id = touchId.value_or(0);
        switch (action) {
            case ScriptAction::Down: return InputEvent::TouchDown(id, position);
            case ScriptAction::Move: return InputEvent::TouchMove(id, position);
            case ScriptAction::Up: return InputEvent::TouchUp(id, position);
            case ScriptAction::Cancel: return InputEvent::TouchCancel(id, position);
        }
    }
    switch (action) {
        case ScriptAction::Down: return InputEvent::MouseDown(position);
        case ScriptAction::Move: return InputEvent::MouseMove(position);
        case ScriptAction::Up:
        case ScriptAction::Cancel: return InputEvent::MouseUp(position);
    }
    return InputEvent::MouseMove(position);
}

void ScriptedInput::Pump(InputState& input, double now) {
    Pump([&input](const InputEvent& event) { input.Enqueue(event); }, now);
}

void ScriptedInput::Pump(const std::function<void(const InputEvent&)>& deliver, double now) {
    for (const InputEvent& event : pending_) deliver(event);
    pending_.clear();
    if (!script_) return;

    Playing& playing = *script_;
    if (!playing.started) {
        playing.started = true;
        playing.startTime = now;
    }
    const auto& lines = playing.script.Lines();
    while (playing.next < lines.size()) {
        const InputScriptLine& line = lines[playing.next];
        bool due = line.unit == InputScriptLine::Unit::Frames
                       ? static_cast<double>(playing.frame) >= line.at
                       : now - playing.startTime + kTimeEpsilon >= line.at;
        if (!due) break;
        deliver(PointerEvent(line.action, line.position, line.touchId));
        ++playing.next;
    }
    ++playing.frame;
    if (playing.next >= lines.size()) script_.reset();
}

}  // namespace engine
