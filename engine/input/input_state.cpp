#include "engine/input/input_state.h"

#include <algorithm>

namespace engine {

InputState::InputState(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(FrameHook::Input, hook_order::kInput, "input state", [this] { Update(); });
}

InputState::~InputState() { engine_.RemoveHook(hook_); }

void InputState::Enqueue(const InputEvent& event) { queue_.push_back(event); }

void InputState::Update() {
    BeginFrame();
    // Taken out first: a listener reached from Apply may queue more for the next frame.
    // Both lists keep their room from frame to frame.
    applying_.swap(queue_);
    for (const InputEvent& event : applying_) Apply(event);
    applying_.clear();
    if (!touches_.empty()) pointerPosition_ = touches_.front().position;
}

void InputState::BeginFrame() {
    for (std::size_t i = touches_.size(); i-- > 0;) {
        if (touches_[i].IsDown()) continue;
        touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
        touchBegan_.erase(touchBegan_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = glm::vec2(0.0f);
        touchBegan_[i] = false;
    }
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
}

void InputState::Apply(const InputEvent& event) {
    bool isMouse = event.type == InputEventType::MouseMove || event.type == InputEventType::MouseDown ||
                   event.type == InputEventType::MouseUp;
    if (!isMouse) {
        ApplyTouch(event);
        return;
    }
    mousePosition_ = event.position;
    pointerPosition_ = event.position;
    if (event.type == InputEventType::MouseMove) return;
    if (event.button < 0 || event.button >= kMouseButtons) return;
    auto b = static_cast<std::size_t>(event.button);
    if (event.type == InputEventType::MouseDown && !mouseHeld_[b]) {
        mouseHeld_[b] = true;
        mouseDown_[b] = true;
    } else if (event.type == InputEventType::MouseUp && mouseHeld_[b]) {
        mouseHeld_[b] = false;
        mouseUp_[b] = true;
    }
}

void InputState::ApplyTouch(const InputEvent& event) {
    Touch* touch = FindTouchMutable(event.touchId);
    if (event.type == InputEventType::TouchDown) {
        if (touch && touch->IsDown()) {
            // A repeated down for a finger we already track: treat it as a move.
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            return;
        }
        if (touch) {
            // The same finger id lifted and came down again within one frame: a new touch.
            *touch = Touch{event.touchId, event.position, event.position, glm::vec2(0.0f), TouchPhase::Began};
            touchBegan_[static_cast<std::size_t>(touch - touches_.data())] = true;
            return;
        }
        if (touches_.size() >= kMaxTouches) return;
        touches_.push_back(Touch{event.touchId, event.position, event.position, glm::vec2(0.0f), TouchPhase::Began});
        touchBegan_.push_back(true);
        return;
    }
    // Moves and ends of fingers we never saw go down are dropped.
    if (!touch || !touch->IsDown()) return;
    touch->deltaPosition += event.position - touch->position;
    touch->position = event.position;
    if (event.type == InputEventType::TouchMove) {
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    } else {
        touch->phase = event.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
    }
}

Touch* InputState::FindTouchMutable(std::int64_t id) noexcept {
    for (Touch& touch : touches_)
        if (touch.id == id) return &touch;
    return nullptr;
}

const Touch* InputState::FindTouch(std::int64_t id) const noexcept {
    for (const Touch& touch : touches_)
        if (touch.id == id) return &touch;
    return nullptr;
}

bool InputState::PointerDown() const noexcept {
    return touches_.empty() ? mouseDown_[0] : touchBegan_.front();
}

bool InputState::PointerHeld() const noexcept {
    return touches_.empty() ? mouseHeld_[0] : touches_.front().IsDown();
}

bool InputState::PointerReleased() const noexcept {
    return touches_.empty() ? mouseUp_[0] : !touches_.front().IsDown();
}

bool InputState::MouseButton(int button) const noexcept {
    return button >= 0 && button < kMouseButtons && mouseHeld_[button];
}

bool InputState::MouseButtonDown(int button) const noexcept {
    return button >= 0 && button < kMouseButtons && mouseDown_[button];
}

bool InputState::MouseButtonUp(int button) const noexcept {
    return button >= 0 && button < kMouseButtons && mouseUp_[button];
}

}  // namespace engine
