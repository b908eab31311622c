#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/base/errors.h"
#include "engine/storage/data_folder.h"
#include "storage_fixtures.h"

namespace {

using engine::DataFolder;
using storage_test::ScopedEnvironment;
using storage_test::TempFolder;

class DataFolderTest : public ::testing::Test {
protected:
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
    void TearDown() override { DataFolder::SetOverride({}); }
    TempFolder temp_;
};

TEST_F(DataFolderTest, TheOverrideWinsOverTheEnvironment) {
    ScopedEnvironment environment("DEFLECT_DATA_DIR", (temp_ / "from-env").string());
    DataFolder::SetOverride(temp_ / "from-option" / "nested");
    EXPECT_EQ(DataFolder::Path(), temp_ / "from-option" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / "from-option" / "nested"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "from-env"));
}

TEST_F(DataFolderTest, TheEnvironmentIsUsedWithoutAnOverrideUnlessEmpty) {
    ScopedEnvironment environment("DEFLECT_DATA_DIR", (temp_ / "from-env").string());
    EXPECT_EQ(DataFolder::Path(), temp_ / "from-env");
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / "from-env"));

    ScopedEnvironment empty("DEFLECT_DATA_DIR", std::string());
    ScopedEnvironment dataHome("XDG_DATA_HOME", temp_.Path().string());
    EXPECT_EQ(DataFolder::Path(), temp_ / "Deflect" / "Deflect");
}

TEST_F(DataFolderTest, WithoutEitherItIsThePlatformsFolderForTheGame) {
    ScopedEnvironment environment("DEFLECT_DATA_DIR", std::nullopt);
    ScopedEnvironment dataHome("XDG_DATA_HOME", temp_.Path().string());
    EXPECT_EQ(DataFolder::Path(), temp_ / "Deflect" / "Deflect");
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / "Deflect" / "Deflect"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsAnError) {
    storage_test::WriteFile(temp_ / "file", "in the way");
    ScopedEnvironment environment("DEFLECT_DATA_DIR", (temp_ / "file" / "sub").string());
    try {
        DataFolder::Path();
        FAIL() << "no error";
    } catch (const engine::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create the data folder " + (temp_ / "file" / "sub").string() +
                      ": Not a directory. Set DEFLECT_DATA_DIR or pass --data-dir to name a "
                      "writable folder.");
    }
}

}  // namespace
