#pragma once
// SlideIn: an interface rectangle that comes in from the nearest edge of the
// screen when its object is enabled after a change of screen (a level started
// from the result screen, as the screen curtain tells), easing out over
// `duration`, starting once the curtain is lifting off the new screen. Its resting place is where its layout put it when it was
// enabled; measurers (the board's framing) read RestingScreenRect(), so the
// board does not move with it. Disabling it puts it back at rest at once.
// A first start comes in behind the splash and does not slide, unless it
// slides `everyTime`.

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"

namespace UI {

class SlideIn : public engine::Component {
    DEFLECT_COMPONENT(SlideIn)
public:
    float duration = 0.35f;
    // Also slides at every enabling, not only after a change of screen (the
    // power slider at each power phase).
    bool everyTime = false;
    // The curtain's opacity under which the slide starts.
    static constexpr float kSeenBelow = 0.6f;

    // True while it is on its way in.
    bool IsMoving() const noexcept { return moving_; }
    // True while any slide in the game is on its way.
    static bool AnyMoving() noexcept { return movingCount_ > 0; }
    // Where the rectangle stands at rest, in screen pixels (also while it moves).
    engine::Rect RestingScreenRect() const;
    // Slides in from the nearest screen edge now, whatever came before.
    void Play();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void SetMoving(bool moving);

    glm::vec2 rest_{0.0f};
    glm::vec2 offset_{0.0f};  // from rest, in the parent's units, while moving
    glm::vec2 pixelsPerUnit_{1.0f};
    bool moving_ = false;
    bool waiting_ = false;
    engine::Tween motion_;
    static inline int movingCount_ = 0;
};

}  // namespace UI
