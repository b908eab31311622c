#include "game/ui/coin_balance_label.h"

#include "engine/ui/text.h"
#include "game/levels/player_data.h"

namespace UI {

void CoinBalanceLabel::ShowCoins(int coins) {
    if (coins == shown_) return;
    shown_ = coins;
    if (engine::Text* text = label.Get()) text->SetText(std::to_string(coins));
}

void CoinBalanceLabel::Start() {
    if (shown_ < 0) ShowCoins(PlayerData::Instance().Coins());
}

void CoinBalanceLabel::Reflect(engine::FieldVisitor& v) { v.Field("label", label); }

}  // namespace UI
