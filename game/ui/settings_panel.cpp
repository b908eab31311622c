#include "game/ui/settings_panel.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/ui/game_version.h"

namespace UI {

void SettingsPanel::Start() {
    if (gearButton) gearClick_ = gearButton->OnClick().Subscribe(engine::Action::Method<&SettingsPanel::OnGear>(this));
    if (closeButton) closeClick_ = closeButton->OnClick().Subscribe(engine::Action::Method<&SettingsPanel::Close>(this));
    if (versionLabel) versionLabel->SetText(std::string("VERSION ") + GameVersion());
    Show(false);
}

void SettingsPanel::Open() { Show(true); }
void SettingsPanel::Close() { Show(false); }
void SettingsPanel::OnGear() { Show(!open_); }

void SettingsPanel::Show(bool open) {
    open_ = open;
    engine::CanvasGroup& group = *panel;
    group.SetAlpha(open ? 1.0f : 0.0f);
    group.SetInteractable(open);
    group.SetBlocksRaycasts(open);
}

void SettingsPanel::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("gearButton", gearButton);
    v.Field("closeButton", closeButton);
    v.Field("versionLabel", versionLabel);
}

}  // namespace UI
