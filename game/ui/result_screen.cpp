#include "game/ui/result_screen.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/ui/lose_reason_text.h"
#include "game/ui/camera_motion.h"
#include "game/ui/coin_count_up.h"
#include "game/ui/result_screen_motion.h"

namespace UI {

namespace {
engine::Action ClickListener(ResultScreen* screen) { return engine::Action::Method<&ResultScreen::OnNextButtonClick>(screen); }
}  // namespace

void ResultScreen::Show(ResultScreenData showData) {
    smileIcon->SetSprite(showData.IsWin ? winIcon : loseIcon);
    headerLabel->SetText(showData.IsWin ? winHeader : loseHeader);
    if (nextLabel) nextLabel->SetText(showData.IsWin ? winButtonText : loseButtonText);
    if (reasonLabel) reasonLabel->SetText(showData.IsWin ? std::string() : std::string(LoseReasonText(showData.Reason)));
    const bool isWin = showData.IsWin;
    const int coinsBefore = showData.CoinsBefore, coinsEarned = showData.CoinsEarned;
    currentData = std::move(showData);
    GetGameObject().SetActive(true);
    if (auto* coins = GetGameObject().GetComponentInChildren<CoinCountUp>()) coins->Play(coinsBefore, coinsEarned);
    if (auto* motion = GetGameObject().GetComponent<ResultScreenMotion>()) motion->Play(isWin);
    if (engine::AudioSource* source = audioSource.Get()) {
        const engine::Ref<engine::AudioClip>& sound = isWin ? winSound : loseSound;
        if (sound) source->PlayOneShot(sound);
    }
}

void ResultScreen::Hide() { GetGameObject().SetActive(false); }

void ResultScreen::OnNextButtonClick() {
    if (currentData && currentData->NextButtonCallback) CameraMotion::SettleNextLevel();
    if (currentData && currentData->NextButtonCallback) currentData->NextButtonCallback();
}

void ResultScreen::Awake() {
    // A screen without a button reference is driven by some other binding of OnNextButtonClick.
    if (nextButton && !nextButton->OnClick().HasListener(ClickListener(this)))
        nextClick_ = nextButton->OnClick().Subscribe(ClickListener(this));
}

void ResultScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("winHeader", winHeader);
    v.Field("loseHeader", loseHeader);
    v.Field("winIcon", winIcon);
    v.Field("loseIcon", loseIcon);
    v.Field("headerLabel", headerLabel);
    v.Field("smileIcon", smileIcon);
    v.Field("nextButton", nextButton);
    v.Field("audioSource", audioSource);
    v.Field("winSound", winSound);
    v.Field("loseSound", loseSound);
    v.Field("nextLabel", nextLabel);
    v.Field("winButtonText", winButtonText);
    v.Field("loseButtonText", loseButtonText);
    v.Field("reasonLabel", reasonLabel);
}

}  // namespace UI
