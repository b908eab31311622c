#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/base/log.h"
#include "engine/storage/browser_settings_backend.h"
#include "engine/storage/stored_settings.h"
#include "fake_browser_storage.h"

namespace {

using engine::BrowserSettingsBackend;
using engine::LogLevel;
using engine::SettingValue;

class BrowserSettingsTest : public ::testing::Test {
protected:
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
    std::unique_ptr<BrowserSettingsBackend> Open() {
        return std::make_unique<BrowserSettingsBackend>(std::make_unique<storage_test::FakeBrowserStorage>(entries_, refuse_));
    }
    std::map<std::string, std::string> entries_;
    bool refuse_ = false;
    engine::ScopedLogCapture log_;
};

TEST(BrowserSettingsEncoding, ValuesRoundTripAndOtherTextsAreRejected) {
    for (const SettingValue& value : {SettingValue(0), SettingValue(-2147483647 - 1), SettingValue(2147483647),
                                      SettingValue(std::string()), SettingValue(std::string("a:b\n\"c\" é"))}) {
        EXPECT_EQ(engine::DecodeSettingValue(engine::EncodeSettingValue(value)), value);
    }
    for (const char* text : {"", "i", "i:", "i:12x", "i: 1", "i:99999999999", "x:1", "s", "1"})
        EXPECT_EQ(engine::DecodeSettingValue(text), std::nullopt) << text;
}

TEST_F(BrowserSettingsTest, AReloadFindsTheValuesAndSkipsForeignOrDamagedEntries) {
    {
        auto backend = Open();
        EXPECT_TRUE(backend->Set("Level", 7));
        EXPECT_TRUE(backend->Set("random_levels", std::string("3,1,2")));
        EXPECT_TRUE(backend->Set("Gone", 1));
        EXPECT_TRUE(backend->Delete("Gone"));
    }
    entries_["deflect.Broken"] = "7";
    entries_["another.site.key"] = "i:5";
    auto reloaded = Open();
    EXPECT_EQ(reloaded->Find("Level"), SettingValue(7));
    EXPECT_EQ(reloaded->Find("random_levels"), SettingValue(std::string("3,1,2")));
    EXPECT_EQ(reloaded->Find("Gone"), std::nullopt);
    EXPECT_EQ(reloaded->Find("Broken"), std::nullopt);
    EXPECT_EQ(reloaded->Find("another.site.key"), std::nullopt);
    EXPECT_EQ(entries_.at("deflect.Broken"), "7") << "a damaged entry is left as it is";
    EXPECT_TRUE(log_->Contains("\"deflect.Broken\""));
    EXPECT_EQ(log_->Lines(LogLevel::Warning).size(), 1u);
}

TEST_F(BrowserSettingsTest, ARefusedWriteIsReportedKeptForTheRunAndSavedWithTheNextWrite) {
    engine::StoredSettings::SetBackend(Open());
    refuse_ = true;
    EXPECT_FALSE(engine::StoredSettings::SetInt("Level", 4));
    EXPECT_EQ(engine::StoredSettings::GetInt("Level"), 4);
    EXPECT_TRUE(log_->Contains("\"Level\" (QuotaExceededError"));
    EXPECT_FALSE(engine::StoredSettings::DeleteKey("IsSound"));
    EXPECT_EQ(entries_.count("deflect.Level"), 0u);

    refuse_ = false;
    EXPECT_TRUE(engine::StoredSettings::SetInt("LevelCount", 9));
    EXPECT_EQ(entries_.at("deflect.Level"), "i:4");
    EXPECT_EQ(entries_.at("deflect.LevelCount"), "i:9");
    engine::StoredSettings::SetBackend(nullptr);
}

}  // namespace
