#include "game/ui/orientation_layout.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

void RectPlacement::Reflect(engine::FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("rotation", rotation);
}

bool OrientationLayout::IsLandscape() {
    const glm::ivec2 screen = engine::Engine::Current().GetPlatform().ScreenSize();
    return screen.x > screen.y;
}

void OrientationLayout::Awake() { Capture(); }

void OrientationLayout::Capture() {
    auto* rect = engine::RectTransform::Of(&GetTransform());
    if (!rect || captured_) return;
    portrait_ = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta(),
                 rect->LocalEulerAngles().z};
    captured_ = true;
}

void OrientationLayout::OnEnable() { Arrange(); }
void OrientationLayout::Update() { Arrange(); }

void OrientationLayout::Arrange() {
    Capture();
    auto* rect = engine::RectTransform::Of(&GetTransform());
    if (!rect || !captured_) return;
    const int wanted = IsLandscape() ? 1 : 0;
    if (wanted == applied_) return;
    applied_ = wanted;
    const RectPlacement& p = wanted ? landscape : portrait_;
    rect->SetAnchors(p.anchorMin, p.anchorMax);
    rect->SetPivot(p.pivot);
    rect->SetSizeDelta(p.sizeDelta);
    rect->SetAnchoredPosition(p.anchoredPosition);
    if (turns) rect->SetLocalEulerAngles({0.0f, 0.0f, p.rotation});
}

void OrientationLayout::Reflect(engine::FieldVisitor& v) {
    v.Field("landscape", landscape);
    v.Field("turns", turns);
}
