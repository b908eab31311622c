#pragma once
// OrientationLayout: a second arrangement of one interface rectangle for
// screens wider than tall. The rectangle's own values (as loaded) are its
// portrait arrangement; on a landscape screen it takes `landscape` instead,
// and it goes back when the screen turns again. It looks at the screen when
// enabled and in every Update, and touches the rectangle only when the
// orientation changes. With `turns` set, the landscape arrangement also has a
// turn of its own (a bar that runs across in portrait and up and down beside
// the board).

#include <glm/vec2.hpp>

#include "engine/core/component.h"

struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // The turn about the screen's axis, in degrees; applied only where the
    // layout says it `turns`.
    float rotation = 0.0f;

    void Reflect(engine::FieldVisitor& v);
};

class OrientationLayout : public engine::Component {
    DEFLECT_COMPONENT(OrientationLayout)
public:
    RectPlacement landscape;
    bool turns = false;

    // True when the screen is wider than tall.
    static bool IsLandscape();

    // Puts the rectangle in the arrangement for the screen now, also while its
    // object is inactive (which gets no Update): a hidden rectangle that
    // others measure (the board's framing) stands where it will show.
    void Arrange();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Capture();

    RectPlacement portrait_;
    bool captured_ = false;
    int applied_ = -1;  // -1 none yet, 0 portrait, 1 landscape
};
