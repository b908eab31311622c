#pragma once
// Input: the running engine's input state, for game code.
//
//   if (engine::Input::PointerReleased()) Drop(engine::Input::PointerPosition());
//
// The pointer is the mouse, or the first touch while a touch is on the
// screen; positions are screen pixels from the bottom-left corner. Every call
// reads the state of the current frame (see InputState) and throws
// NotSupportedError when no engine runs. The mouse calls read the mouse alone:
// code that must also work on touch screens asks for the pointer.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_state.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
public:
    static InputState& State();

    static glm::vec2 PointerPosition();
    // Pressed this frame / down now / released this frame.
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerReleased();

    // Touches of this frame, including those that ended this frame.
    static int TouchCount();
    static const std::vector<Touch>& Touches();
    // Raises std::out_of_range for a bad index.
    static const Touch& GetTouch(int index);

    static glm::vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // From the platform: phones and tablets, and the display's dots per inch (0 when unknown).
    static bool IsMobile();
    static float ScreenDpi();
};

}  // namespace engine
