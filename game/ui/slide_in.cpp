#include "game/ui/slide_in.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/screen_curtain.h"

namespace UI {

void SlideIn::SetMoving(bool moving) {
    if (moving == moving_) return;
    moving_ = moving;
    movingCount_ += moving ? 1 : -1;
}

engine::Rect SlideIn::RestingScreenRect() const {
    const auto* rect = engine::RectTransform::Of(&GetTransform());
    if (!rect) return {};
    engine::Rect r = rect->ScreenRect();
    if (moving_) {
        const glm::vec2 shift = offset_ * pixelsPerUnit_;
        r.x -= shift.x;
        r.y -= shift.y;
    }
    return r;
}

void SlideIn::OnEnable() {
    const ScreenCurtain* curtain = ScreenCurtain::Current();
    if (everyTime && !(curtain && curtain->IsCovering())) {
        Play();
    } else if (curtain && (curtain->BetweenLevels() || everyTime)) {
        // Out of sight until the curtain is half lifted, so the player sees it come.
        Play();
        waiting_ = true;
        if (motion_.IsActive()) motion_.Pause();
    }
}

void SlideIn::Update() {
    if (!waiting_) return;
    const ScreenCurtain* curtain = ScreenCurtain::Current();
    if (curtain && curtain->IsCovering() && curtain->Opacity() > kSeenBelow) return;
    waiting_ = false;
    if (motion_.IsActive()) motion_.Play();
}

void SlideIn::Play() {
    auto* rect = engine::RectTransform::Of(&GetTransform());
    if (!rect) return;
    if (motion_.IsActive()) motion_.Kill(false);
    if (moving_) rect->SetAnchoredPosition(rest_);
    rest_ = rect->AnchoredPosition();
    // Pixels per unit of the parent's space, from the rectangle's own size.
    const engine::Rect local = rect->LocalRect(), screen = rect->ScreenRect();
    if (local.width <= 0 || local.height <= 0 || screen.width <= 0 || screen.height <= 0) return;
    const float scale = std::sqrt((screen.width * screen.height) / (local.width * local.height));
    pixelsPerUnit_ = glm::vec2(scale);
    // Out past the nearest edge of the screen.
    const glm::vec2 size(engine::Engine::Current().GetPlatform().ScreenSize());
    const float left = screen.x + screen.width, right = size.x - screen.x;
    const float bottom = screen.y + screen.height, top = size.y - screen.y;
    const float nearest = std::min({left, right, bottom, top});
    glm::vec2 away(0.0f);
    if (nearest == bottom) away = {0.0f, -bottom};
    else if (nearest == right) away = {right, 0.0f};
    else if (nearest == left) away = {-left, 0.0f};
    else away = {0.0f, top};
    offset_ = away / scale;
    rect->SetAnchoredPosition(rest_ + offset_);
    SetMoving(true);
    engine::Ref<engine::RectTransform> target(rect);
    const glm::vec2 rest = rest_;
    motion_ = engine::TweenService::Current()
                  .To<glm::vec2>([this] { return offset_; },
                                 [this, target, rest](glm::vec2 o) {
                                     offset_ = o;
                                     target->SetAnchoredPosition(rest + o);
                                 },
                                 glm::vec2(0.0f), duration)
                  .SetEase(engine::Ease::OutCubic)
                  .SetLink(*this);
    motion_.OnComplete([this] { SetMoving(false); });
}

void SlideIn::OnDisable() {
    waiting_ = false;
    if (!moving_) return;
    if (motion_.IsActive()) motion_.Kill(false);
    if (auto* rect = engine::RectTransform::Of(&GetTransform())) rect->SetAnchoredPosition(rest_);
    offset_ = glm::vec2(0.0f);
    SetMoving(false);
}

void SlideIn::OnDestroy() { SetMoving(false); }

void SlideIn::Reflect(engine::FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("everyTime", everyTime);
}

}  // namespace UI
