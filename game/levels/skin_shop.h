#pragma once
// SkinShop: what the player owns and buying with coins.
//   * Owned: the default look (the empty name) always; a skin whose name is
//     in PlayerData::UnlockedSkins (read once however often it is listed).
//   * Buy: a skin not owned, for its price, when the balance covers it: the
//     coins are taken (PlayerData::AddCoins), the name appended
//     (PlayerData::UnlockSkin), the skin put on (CurrentSkin or CurrentTrail)
//     and the analytics event "skin_unlock" sent with the skin's name, its
//     price and the balance after.
//   * Choose: an owned skin (or the default) becomes the one in use.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "game/levels/skin_catalogue.h"

enum class BuyResult { Bought, AlreadyOwned, NotEnoughCoins };

class SkinShop {
public:
    SkinShop() = delete;

    // The unlocked names in the order first unlocked, each once, no empty one.
    static std::vector<std::string> OwnedNames();
    static bool Owns(std::string_view name);
    // The name of the skin of `kind` in use (empty for the default look).
    static std::string InUse(SkinKind kind);
    static BuyResult Buy(const SkinInfo& skin);
    // Puts on `skin` (nullptr: the default look of `kind`); false, changing
    // nothing, when it is not owned.
    static bool Choose(const SkinInfo* skin, SkinKind kind);
};
