#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/storage/memory_settings_backend.h"
#include "engine/storage/stored_settings.h"

namespace {

using engine::StoredSettings;

class StoredSettingsTest : public ::testing::Test {
protected:
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
    void SetUp() override { StoredSettings::SetBackend(nullptr); }
    void TearDown() override { StoredSettings::SetBackend(nullptr); }
};

TEST_F(StoredSettingsTest, AbsentKeysReadTheirDefaults) {
    EXPECT_FALSE(StoredSettings::HasKey("Level"));
    EXPECT_EQ(StoredSettings::GetInt("Level"), 0);
    EXPECT_EQ(StoredSettings::GetInt("Level", 1), 1);
    EXPECT_EQ(StoredSettings::GetString("CurrentSkin"), "");
    EXPECT_EQ(StoredSettings::GetString("CurrentSkin", "none"), "none");
}

TEST_F(StoredSettingsTest, ValuesRoundTripAndReplace) {
    EXPECT_TRUE(StoredSettings::SetInt("Level", 7));
    EXPECT_TRUE(StoredSettings::SetString("CurrentSkin", std::string("gold\0,x", 7)));
    EXPECT_EQ(StoredSettings::GetInt("Level", 1), 7);
    EXPECT_EQ(StoredSettings::GetString("CurrentSkin"), std::string("gold\0,x", 7));
    StoredSettings::SetInt("Level", -3);
    EXPECT_EQ(StoredSettings::GetInt("Level", 1), -3);
}

TEST_F(StoredSettingsTest, ReadingTheOtherTypeGivesTheDefault) {
    StoredSettings::SetInt("Level", 4);
    StoredSettings::SetString("random_levels", "2,0,1");
    EXPECT_EQ(StoredSettings::GetString("Level", "none"), "none");
    EXPECT_EQ(StoredSettings::GetInt("random_levels", -1), -1);
    EXPECT_TRUE(StoredSettings::HasKey("Level"));
    EXPECT_TRUE(StoredSettings::HasKey("random_levels"));

    // A write of the other type replaces value and type.
    StoredSettings::SetString("Level", "five");
    EXPECT_EQ(StoredSettings::GetInt("Level", 1), 1);
    EXPECT_EQ(StoredSettings::GetString("Level"), "five");
}

TEST_F(StoredSettingsTest, DeleteKeyRemovesOnlyThatKey) {
    StoredSettings::SetInt("Level", 4);
    StoredSettings::SetInt("Coins", 9);
    EXPECT_TRUE(StoredSettings::DeleteKey("Level"));
    EXPECT_TRUE(StoredSettings::DeleteKey("NeverWritten"));
    EXPECT_FALSE(StoredSettings::HasKey("Level"));
    EXPECT_EQ(StoredSettings::GetInt("Level", 1), 1);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 9);
}

TEST_F(StoredSettingsTest, InstallingABackendSwitchesEveryCall) {
    StoredSettings::SetInt("Level", 4);
    auto backend = std::make_unique<engine::MemorySettingsBackend>();
    backend->Set("Level", 12);
    engine::SettingsBackend* installed = backend.get();
    StoredSettings::SetBackend(std::move(backend));
    EXPECT_EQ(&StoredSettings::Backend(), installed);
    EXPECT_EQ(StoredSettings::GetInt("Level"), 12);

    StoredSettings::SetBackend(nullptr);  // a fresh, empty in-memory store
    EXPECT_NE(&StoredSettings::Backend(), installed);
    EXPECT_FALSE(StoredSettings::HasKey("Level"));
}

}  // namespace
