#include "game/ui/coin_count_up.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "engine/ui/text.h"
#include "game/ui/coin_balance_label.h"

namespace UI {

void CoinCountUp::Awake() { SetEnabled(false); }

void CoinCountUp::Play(int before, int earned) {
    labels_.clear();
    // FindObjectsOfType sees active objects only: the row's own label is
    // active once the screen shows, which is before Play.
    for (CoinBalanceLabel* label : engine::FindObjectsOfType<CoinBalanceLabel>()) labels_.emplace_back(label);
    from_ = before;
    to_ = before + (earned > 0 ? earned : 0);
    elapsed_ = 0.0f;
    soundPlayed_ = false;
    if (engine::Text* text = earnedLabel.Get()) text->SetText(earned > 0 ? "+" + std::to_string(earned) : std::string());
    ShowAll(from_);
    counting_ = to_ > from_;
    SetEnabled(counting_);
}

void CoinCountUp::Update() {
    elapsed_ += engine::Time::DeltaTime();
    const float t = elapsed_ - delaySeconds;
    if (t < 0.0f) return;
    if (!soundPlayed_) {
        soundPlayed_ = true;
        if (engine::AudioSource* source = audioSource.Get(); source && countSound) source->PlayOneShot(countSound);
    }
    const float u = countSeconds > 0.0f ? t / countSeconds : 1.0f;
    if (u >= 1.0f) {
        ShowAll(to_);
        counting_ = false;
        SetEnabled(false);
        return;
    }
    const float eased = engine::EvaluateEase(engine::Ease::OutQuad, u);
    ShowAll(from_ + static_cast<int>(std::floor(static_cast<float>(to_ - from_) * eased)));
}

void CoinCountUp::ShowAll(int coins) {
    for (const engine::Ref<CoinBalanceLabel>& label : labels_)
        if (CoinBalanceLabel* live = label.Get()) live->ShowCoins(coins);
}

void CoinCountUp::Reflect(engine::FieldVisitor& v) {
    v.Field("earnedLabel", earnedLabel);
    v.Field("audioSource", audioSource);
    v.Field("countSound", countSound);
    v.Field("delaySeconds", delaySeconds);
    v.Field("countSeconds", countSeconds);
}

}  // namespace UI
