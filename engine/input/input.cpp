#include "engine/input/input.h"

#include <stdexcept>
#include <string>

namespace engine {

InputState& Input::State() { return Engine::Current().Service<InputState>(); }

glm::vec2 Input::PointerPosition() { return State().PointerPosition(); }
bool Input::PointerDown() { return State().PointerDown(); }
bool Input::PointerHeld() { return State().PointerHeld(); }
bool Input::PointerReleased() { return State().PointerReleased(); }

int Input::TouchCount() { return State().TouchCount(); }
const std::vector<Touch>& Input::Touches() { return State().Touches(); }

const Touch& Input::GetTouch(int index) {
    const auto& touches = State().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Touch index " + std::to_string(index) + " is out of range; " +
                                std::to_string(touches.size()) + " touches are on the screen.");
    return touches[static_cast<std::size_t>(index)];
}

glm::vec2 Input::MousePosition() { return State().MousePosition(); }
bool Input::GetMouseButton(int button) { return State().MouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().MouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().MouseButtonUp(button); }

bool Input::IsMobile() { return Engine::Current().GetPlatform().IsMobile(); }
float Input::ScreenDpi() { return Engine::Current().GetPlatform().ScreenDpi(); }

}  // namespace engine
