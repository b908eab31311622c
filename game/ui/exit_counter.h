#pragma once
// ExitCounter: how many more blocks the ball may leave before the level is
// lost (the level's exit limit less the blocks the ball has left), shown in
// its label from Building on and counting down during the roll. At the last
// one the label turns `lastColor`. The text changes only when the count does.

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace UI {

class ExitCounter : public engine::Component {
    DEFLECT_COMPONENT(ExitCounter)
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 lastColor{1.0f, 0.32f, 0.28f, 1.0f};

    // The count on show; -1 before the level's limit is known.
    int Shown() const noexcept { return shown_; }
    // The exit limit less the blocks the ball has left (never below 0); -1
    // while no level or ball is known.
    static int Remaining();

    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Text> label;
    int shown_ = -1;
};

}  // namespace UI
