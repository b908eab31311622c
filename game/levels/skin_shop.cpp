#include "game/levels/skin_shop.h"

#include <algorithm>

#include "game/levels/analytics.h"
#include "game/levels/player_data.h"

std::vector<std::string> SkinShop::OwnedNames() {
    std::vector<std::string> owned;
    for (std::string& name : PlayerData::Instance().UnlockedSkins())
        if (!name.empty() && std::find(owned.begin(), owned.end(), name) == owned.end()) owned.push_back(std::move(name));
    return owned;
}

bool SkinShop::Owns(std::string_view name) {
    if (name.empty()) return true;
    for (const std::string& owned : PlayerData::Instance().UnlockedSkins())
        if (owned == name) return true;
    return false;
}

std::string SkinShop::InUse(SkinKind kind) {
    return kind == SkinKind::Ball ? PlayerData::Instance().CurrentSkin() : PlayerData::Instance().CurrentTrail();
}

BuyResult SkinShop::Buy(const SkinInfo& skin) {
    if (Owns(skin.Name)) return BuyResult::AlreadyOwned;
    PlayerData& player = PlayerData::Instance();
    const int price = std::max(skin.Price, 0);
    if (player.Coins() < price) return BuyResult::NotEnoughCoins;
    const int balance = player.AddCoins(-price);
    player.UnlockSkin(skin.Name);
    Choose(&skin, skin.KindOf());
    Analytics::SendSkinUnlock(skin.Name, price, balance);
    return BuyResult::Bought;
}

bool SkinShop::Choose(const SkinInfo* skin, SkinKind kind) {
    const std::string name = skin ? skin->Name : std::string();
    if (!Owns(name)) return false;
    if (kind == SkinKind::Ball) PlayerData::Instance().SetCurrentSkin(name);
    else PlayerData::Instance().SetCurrentTrail(name);
    return true;
}
