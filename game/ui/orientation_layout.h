#pragma once
// OrientationLayout: a second arrangement of one interface rectangle for
// screens wider than tall. The rectangle's own values (as loaded) are its
// portrait arrangement; on a landscape screen it takes `landscape` instead,
// and it goes back when the screen turns again. It looks at the screen when
// enabled and in every Update, and touches the rectangle only when the
// orientation changes.

#include <glm/vec2.hpp>

#include "engine/core/component.h"

struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    void Reflect(engine::FieldVisitor& v);
};

class OrientationLayout : public engine::Component {
    DEFLECT_COMPONENT(OrientationLayout)
public:
    RectPlacement landscape;

    // True when the screen is wider than tall.
    static bool IsLandscape();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Apply();

    RectPlacement portrait_;
    bool captured_ = false;
    int applied_ = -1;  // -1 none yet, 0 portrait, 1 landscape
};
