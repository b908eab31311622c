#pragma once
// GestureRecognizer: watches the pointer frame by frame and reports a gesture
// through its state. The GestureSystem updates every registered recognizer
// once per frame in the Input stage, after the input state.
//
// States: Possible (watching, nothing recognised), Began (recognised this
// update), Executing (the gesture goes on: the "changed" state, reported on
// every later update while it lasts), Ended (it finished normally), Failed (it
// cannot be this gesture). Every update that sets Began, Executing, Ended or
// Failed raises StateUpdated, even when the state is the same as before; the
// quiet return to Possible after Ended or Failed raises nothing.

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/base/event.h"

namespace engine {

class InputState;

enum class GestureState { Possible, Began, Executing, Ended, Failed };

// "Possible", "Began", ...
const char* ToString(GestureState state);

// What one update sees.
struct GestureFrame {
    const InputState& input;
    // Unscaled seconds since the engine started: gestures run on real time, whatever the time scale.
    double time = 0;
    // Screen pixels per centimetre, from the display's density.
    float pixelsPerCm = 0;
};

class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    GestureState State() const noexcept { return state_; }
    // Where the gesture happens, in screen pixels (the pointer while it is tracked).
    glm::vec2 FocusPoint() const noexcept { return focusPoint_; }

    // Raised with the recognizer on every reported update (see above).
    Event<GestureRecognizer&>& StateUpdated() noexcept { return stateUpdated_; }

    // A disabled recognizer is not updated; disabling it returns it to Possible quietly.
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);

    // One frame of input. Called by the GestureSystem.
    virtual void Update(const GestureFrame& frame) = 0;
    // Back to Possible, forgetting any tracked touch; raises nothing.
    virtual void Reset();
    // True while a coming update may report with no new input at all, only
    // because time passed (a press held still, waiting to be long enough).
    // A window that rests until the next input keeps running frames then.
    virtual bool AwaitsTime() const noexcept { return false; }

protected:
    explicit GestureRecognizer(std::string_view name) : stateUpdated_(std::string(name) + " state updated") {}

    // Sets the state and, for every state but Possible, raises StateUpdated.
    void Report(GestureState state);
    void SetStateQuietly(GestureState state) noexcept { state_ = state; }
    void SetFocusPoint(glm::vec2 point) noexcept { focusPoint_ = point; }

private:
    GestureState state_ = GestureState::Possible;
    glm::vec2 focusPoint_{0.0f};
    bool enabled_ = true;
    Event<GestureRecognizer&> stateUpdated_;
};

}  // namespace engine
