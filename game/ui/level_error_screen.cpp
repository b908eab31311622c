#include "game/ui/level_error_screen.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace UI {

namespace {
engine::Action ClickListener(LevelErrorScreen* screen) {
    return engine::Action::Method<&LevelErrorScreen::OnNextButtonClick>(screen);
}
}  // namespace

void LevelErrorScreen::Show(const std::string& fault, engine::Action onNext) {
    fault_ = fault;
    onNext_ = std::move(onNext);
    if (faultLabel) faultLabel->SetText(fault);
    GetGameObject().SetActive(true);
}

void LevelErrorScreen::OnNextButtonClick() {
    if (onNext_) onNext_();
}

bool LevelErrorScreen::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

void LevelErrorScreen::Awake() {
    if (nextButton && !nextButton->OnClick().HasListener(ClickListener(this)))
        nextClick_ = nextButton->OnClick().Subscribe(ClickListener(this));
}

void LevelErrorScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("faultLabel", faultLabel);
    v.Field("nextButton", nextButton);
}

}  // namespace UI
