#pragma once
// CoinBalanceLabel: shows a coin balance in its text label. Before its first
// frame it shows the stored balance (PlayerData::Coins); the coin count-up and
// the skins panel then show the balance they are counting through ShowCoins.
// The label's text changes only when the number does.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace UI {

class CoinBalanceLabel : public engine::Component {
    DEFLECT_COMPONENT(CoinBalanceLabel)
public:
    // Shows `coins`; a label that is not set is left alone.
    void ShowCoins(int coins);
    // The number shown last; -1 before any.
    int ShownCoins() const noexcept { return shown_; }

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Text> label;
    int shown_ = -1;
};

}  // namespace UI
