#include "game/ui/settings_panel.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/game_version.h"

namespace UI {

void SettingsPanel::Start() {
    if (gearButton) gearClick_ = gearButton->OnClick().Subscribe(engine::Action::Method<&SettingsPanel::OnGear>(this));
    if (closeButton) closeClick_ = closeButton->OnClick().Subscribe(engine::Action::Method<&SettingsPanel::Close>(this));
    if (versionLabel) versionLabel->SetText(std::string("VERSION ") + GameVersion());
    Show(false);
    started_ = true;
}

void SettingsPanel::Open() { Show(true); }
void SettingsPanel::Close() { Show(false); }
void SettingsPanel::OnGear() { Show(!open_); }

void SettingsPanel::Show(bool open) {
    const bool wasOpen = open_;
    open_ = open;
    engine::CanvasGroup& group = *panel;
    group.SetInteractable(open);
    group.SetBlocksRaycasts(open);
    if (!started_) {
        group.SetAlpha(open ? 1.0f : 0.0f);
        return;
    }
    if (open == wasOpen && !motion_.IsActive()) return;
    engine::RectTransform* cardRect = card.Get();
    // The card's place is wherever its layout keeps it while the panel is shut.
    if (cardRect && !motion_.IsActive() && !wasOpen) cardRest_ = cardRect->AnchoredPosition();
    if (motion_.IsActive()) motion_.Kill(false);
    engine::Ref<engine::CanvasGroup> fade(&group);
    engine::TweenManager& tweens = engine::TweenService::Current();
    const float seconds = open ? kOpenSeconds : kCloseSeconds;
    engine::Sequence slide = tweens.CreateSequence();
    slide.Insert(0.0f, tweens.To<float>([fade] { return fade->Alpha(); }, [fade](float a) { fade->SetAlpha(a); },
                                        open ? 1.0f : 0.0f, seconds)
                           .SetEase(open ? engine::Ease::OutQuad : engine::Ease::InQuad)
                           .SetLink(group));
    if (cardRect) {
        engine::Ref<engine::RectTransform> target(cardRect);
        const glm::vec2 rest = cardRest_, low = cardRest_ - glm::vec2(0.0f, slideDistance);
        if (open && !wasOpen) cardRect->SetAnchoredPosition(low);
        slide.Insert(0.0f, tweens.To<glm::vec2>([target] { return target->AnchoredPosition(); },
                                                [target](glm::vec2 p) { target->SetAnchoredPosition(p); },
                                                open ? rest : low, seconds)
                               .SetEase(open ? engine::Ease::OutCubic : engine::Ease::InCubic)
                               .SetLink(*cardRect));
    }
    slide.SetLink(*this);
    if (!open && cardRect) {
        // Shut, the card waits at its place again for the layout.
        engine::Ref<engine::RectTransform> target(cardRect);
        const glm::vec2 rest = cardRest_;
        slide.OnComplete([target, rest] {
            if (target) target->SetAnchoredPosition(rest);
        });
    }
    motion_ = slide;
}

void SettingsPanel::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("gearButton", gearButton);
    v.Field("closeButton", closeButton);
    v.Field("versionLabel", versionLabel);
    v.Field("card", card);
    v.Field("slideDistance", slideDistance);
}

}  // namespace UI
