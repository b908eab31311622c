#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/base/log.h"
#include "engine/storage/stored_settings.h"
#include "game/levels/player_data.h"
#include "game/levels/skin_catalogue.h"
#include "game/levels/skin_shop.h"

namespace {

using engine::StoredSettings;

class SkinShopTest : public ::testing::Test {
protected:
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
    void SetUp() override { StoredSettings::SetBackend(nullptr); }
    void TearDown() override { StoredSettings::SetBackend(nullptr); }
    SkinInfo Skin(const char* name, int price, const char* kind = "Ball") {
        SkinInfo s;
        s.Name = name;
        s.Price = price;
        s.Kind = kind;
        return s;
    }
    engine::ScopedLogCapture log;
};

TEST_F(SkinShopTest, BuyingTakesThePriceOnceAppendsTheNameAndPutsTheSkinOn) {
    PlayerData& player = PlayerData::Instance();
    player.SetCoins(50);
    const SkinInfo gold = Skin("Gold", 40), neon = Skin("Neon", 20, "Trail");

    EXPECT_EQ(SkinShop::Buy(Skin("Dear", 51)), BuyResult::NotEnoughCoins);
    EXPECT_EQ(player.Coins(), 50);
    EXPECT_FALSE(StoredSettings::HasKey("UnlockedSkins"));

    EXPECT_EQ(SkinShop::Buy(gold), BuyResult::Bought);
    EXPECT_EQ(player.Coins(), 10);
    EXPECT_EQ(StoredSettings::GetString("UnlockedSkins"), ",Gold");
    EXPECT_EQ(player.CurrentSkin(), "Gold");
    EXPECT_TRUE(log->Contains("SendEvent: skin_unlock skin_name: Gold;price: 40;balance_after: 10;"));

    // Owned already: nothing is taken or stored again.
    player.SetCoins(100);
    EXPECT_EQ(SkinShop::Buy(gold), BuyResult::AlreadyOwned);
    EXPECT_EQ(player.Coins(), 100);
    EXPECT_EQ(StoredSettings::GetString("UnlockedSkins"), ",Gold");

    // A trail style goes on as the trail, the ball keeps its skin.
    EXPECT_EQ(SkinShop::Buy(neon), BuyResult::Bought);
    EXPECT_EQ(player.CurrentTrail(), "Neon");
    EXPECT_EQ(player.CurrentSkin(), "Gold");
}

TEST_F(SkinShopTest, AListedTwiceSkinIsOwnedOnceAndOnlyOwnedLooksCanBeChosen) {
    PlayerData& player = PlayerData::Instance();
    player.UnlockSkin("Gold");
    player.UnlockSkin("Gold");
    player.UnlockSkin("Zebra");
    EXPECT_EQ(player.UnlockedSkins(), (std::vector<std::string>{"", "Gold", "Gold", "Zebra"}));  // stored as appended
    EXPECT_EQ(SkinShop::OwnedNames(), (std::vector<std::string>{"Gold", "Zebra"}));

    const SkinInfo lava = Skin("Lava", 10);
    EXPECT_FALSE(SkinShop::Choose(&lava, SkinKind::Ball));
    EXPECT_EQ(player.CurrentSkin(), "");
    const SkinInfo zebra = Skin("Zebra", 10);
    EXPECT_TRUE(SkinShop::Choose(&zebra, SkinKind::Ball));
    EXPECT_EQ(player.CurrentSkin(), "Zebra");
    EXPECT_TRUE(SkinShop::Choose(nullptr, SkinKind::Ball));  // the default look, always owned
    EXPECT_FALSE(player.HaveSkin());
}

TEST(SkinCatalogueTest, NamesThatTheStoredListCannotHoldAndBadPricesOrKindsAreRefused) {
    SkinCatalogue catalogue;
    auto skin = [](const char* name, const char* kind, int price) {
        SkinInfo s;
        s.Name = name;
        s.Kind = kind;
        s.Price = price;
        return s;
    };
    catalogue.Skins = {skin("Gold", "Ball", 10), skin("", "Ball", 1), skin("Red,Blue", "Ball", 1),
                       skin("Gold", "Trail", 1), skin("Neon", "Hat", 1), skin("Ice", "Trail", -3)};
    std::vector<engine::FieldFault> faults;
    catalogue.CheckValues(faults);
    std::vector<std::string> pointers;
    for (const auto& f : faults) pointers.push_back(f.pointer);
    EXPECT_EQ(pointers, (std::vector<std::string>{"/Skins/1/Name", "/Skins/2/Name", "/Skins/3/Name", "/Skins/4/Kind",
                                                  "/Skins/5/Price"}));
    EXPECT_EQ(catalogue.Find("Gold", SkinKind::Ball), &catalogue.Skins[0]);
    EXPECT_EQ(catalogue.Find("", SkinKind::Ball), nullptr);
}

}  // namespace
