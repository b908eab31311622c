#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "storage_fixtures.h"

namespace {

using engine::SettingValue;
using engine::SqliteSettingsBackend;
using storage_test::ReadFile;
using storage_test::ScopedEnvironment;
using storage_test::TempFolder;
using storage_test::WriteFile;

int IntOr(const engine::SettingsBackend& backend, const std::string& key, int fallback) {
    auto value = backend.Find(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A settings file as the game leaves it: a few values, the log merged in.
std::string SoundSettingsFile(const TempFolder& folder) {
    std::filesystem::path file = folder / "sound.db";
    {
        SqliteSettingsBackend backend(file);
        backend.Set("Level", 12);
        backend.Set("random_levels", std::string(3000, 'x'));
    }
    return ReadFile(file);
}

std::string MovedLine(const std::filesystem::path& file, const std::string& reason, const std::string& moved) {
    return "Stored settings: " + file.string() + " could not be read (" + reason + "); it was moved to " + moved +
           " and the game goes on with fresh settings.";
}

TEST(SqliteSettingsBackend, ValuesSurviveAProcessRestart) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    engine::ScopedLogCapture log;
    {
        SqliteSettingsBackend backend(file);
        EXPECT_TRUE(backend.IsFileOpen());
        EXPECT_TRUE(backend.Set("Level", 5));
        EXPECT_TRUE(backend.Set("Coins", -2147483647 - 1));
        EXPECT_TRUE(backend.Set("CurrentSkin", std::string("r\xC3\xBC" "by\0,", 6)));
        EXPECT_TRUE(backend.Set("Empty", std::string()));
        EXPECT_TRUE(backend.Set("Gone", 1));
        EXPECT_TRUE(backend.Delete("Gone"));
        EXPECT_TRUE(backend.Set("Retyped", 3));
        EXPECT_TRUE(backend.Set("Retyped", std::string("three")));
    }
    SqliteSettingsBackend reopened(file);
    EXPECT_EQ(reopened.Find("Level"), SettingValue(5));
    EXPECT_EQ(reopened.Find("Coins"), SettingValue(-2147483647 - 1));
    EXPECT_EQ(reopened.Find("CurrentSkin"), SettingValue(std::string("r\xC3\xBC" "by\0,", 6)));
    EXPECT_EQ(reopened.Find("Empty"), SettingValue(std::string()));
    EXPECT_EQ(reopened.Find("Gone"), std::nullopt);
    EXPECT_EQ(reopened.Find("Retyped"), SettingValue(std::string("three")));
    EXPECT_TRUE(log->Entries().empty());
}

TEST(SqliteSettingsBackend, EveryWriteIsOnDiskWhenItReturns) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    SqliteSettingsBackend writer(file);
    writer.Set("Level", 3);
    // A second connection sees the committed value while the writer stays open.
    SqliteSettingsBackend reader(file);
    EXPECT_EQ(reader.Find("Level"), SettingValue(3));
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.db-wal"));
}

TEST(SqliteSettingsBackend, AValueOfAForeignTypeReadsAsAbsent) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    { SqliteSettingsBackend create(file); }
    RunSql(file, "INSERT INTO settings VALUES ('Level', 8), ('Speed', 1.5), ('Huge', 4294967296), ('Blob', x'00')");
    engine::ScopedLogCapture log;

    SqliteSettingsBackend backend(file);
    EXPECT_EQ(backend.Find("Level"), SettingValue(8));
    for (const char* key : {"Speed", "Huge", "Blob"}) {
        EXPECT_EQ(backend.Find(key), std::nullopt) << key;
        EXPECT_TRUE(log->Has("Stored settings: the value of \"" + std::string(key) + "\" in " + file.string() +
                             " is neither a text nor a whole number that fits; it reads as absent."))
            << key;
    }
    EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty());
}

struct CorruptCase {
    const char* name;
    // Spoils the file; gets the bytes of a sound settings file to start from.
    void (*spoil)(const std::filesystem::path& file, const std::string& soundBytes);
    const char* reason;
};

const CorruptCase kCorruptCases[] = {
    {"Garbage",
     [](const std::filesystem::path& file, const std::string&) { WriteFile(file, std::string(5000, '\x5a')); },
     "file is not a database"},
    {"TruncatedHeader",
     [](const std::filesystem::path& file, const std::string& sound) { WriteFile(file, sound.substr(0, 60)); },
     "database disk image is malformed"},
    {"TruncatedToFirstPage",
     [](const std::filesystem::path& file, const std::string& sound) { WriteFile(file, sound.substr(0, 4096)); },
     "database disk image is malformed"},
    {"TableMissing",
     [](const std::filesystem::path& file, const std::string&) {
         RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     },
     "the table \"settings\" is missing"},
    {"OtherColumns",
     [](const std::filesystem::path& file, const std::string&) {
         RunSql(file, "CREATE TABLE settings (name TEXT PRIMARY KEY, number INTEGER)");
     },
     "the table \"settings\" has other columns"},
    {"KeyNotUnique",
     [](const std::filesystem::path& file, const std::string&) {
         RunSql(file, "CREATE TABLE settings (key TEXT, value)");
     },
     "the table \"settings\" does not keep one value per key"},
};

void PrintTo(const CorruptCase& corruptCase, std::ostream* out) {
    *out << corruptCase.name;
}

class SqliteSettingsCorruption : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(SqliteSettingsCorruption, IsKeptAsBadAndTheGameGoesOnWithDefaults) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    GetParam().spoil(file, SoundSettingsFile(folder));
    std::string spoiled = ReadFile(file);
    engine::ScopedLogCapture log;

    auto backend = std::make_unique<SqliteSettingsBackend>(file);

    std::filesystem::path bad = folder / "settings.db.bad";
    EXPECT_EQ(log->Lines(), std::vector<std::string>{MovedLine(file, GetParam().reason, bad.string())});
    EXPECT_TRUE(ReadFile(bad) == spoiled) << "the bad file differs from the file that was refused";
    EXPECT_TRUE(backend->IsFileOpen());
    EXPECT_EQ(backend->Find("Level"), std::nullopt);
    EXPECT_TRUE(backend->Set("Level", 2));
    backend.reset();

    log->Clear();
    SqliteSettingsBackend reopened(file);
    EXPECT_EQ(reopened.Find("Level"), SettingValue(2));
    EXPECT_TRUE(log->Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteSettingsCorruption, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsBackend, ADamagedStoreGoesOnFromTheLastGoodCopy) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    {
        SqliteSettingsBackend backend(file);
        backend.Set("Level", 7);
        backend.Set("random_levels", std::string("2,0,1"));
        EXPECT_TRUE(backend.KeepLastGood());
        backend.Set("Level", 8);  // after the copy: this is what a damage may cost
        EXPECT_TRUE(backend.KeepLastGood());
        backend.Set("LevelCount", 9);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.db.good"));
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db.good.new"));
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db.good-wal"));  // a file of its own
    WriteFile(file, std::string(5000, '\x5a'));
    engine::ScopedLogCapture log;

    auto backend = std::make_unique<SqliteSettingsBackend>(file);

    // The damaged file still goes to ".bad"; the copy takes its place.
    EXPECT_EQ(ReadFile(folder / "settings.db.bad"), std::string(5000, '\x5a'));
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].find("the game goes on from the last good copy"), std::string::npos) << log->Lines()[0];
    EXPECT_EQ(backend->Find("Level"), SettingValue(8));
    EXPECT_EQ(backend->Find("random_levels"), SettingValue(std::string("2,0,1")));
    EXPECT_EQ(backend->Find("LevelCount"), std::nullopt);
    // The restored store is a store like any other: it takes writes and keeps them.
    EXPECT_TRUE(backend->Set("Level", 9));
    backend.reset();
    EXPECT_EQ(IntOr(SqliteSettingsBackend(file), "Level", -1), 9);
}

TEST(SqliteSettingsBackend, ADamagedLastGoodCopyLeavesFreshSettings) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    WriteFile(file, "garbage");
    WriteFile(folder / "settings.db.good", "garbage too");
    engine::ScopedLogCapture log;

    SqliteSettingsBackend backend(file);

    EXPECT_TRUE(backend.IsFileOpen());
    EXPECT_EQ(backend.Find("Level"), std::nullopt);
    EXPECT_EQ(log->Lines(engine::LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log->Contains("the last good copy " + (folder / "settings.db.good").string() + " could not be used"));
    EXPECT_EQ(ReadFile(folder / "settings.db.good"), "garbage too");  // kept as found
    EXPECT_TRUE(backend.Set("Level", 2));
}

TEST(SqliteSettingsBackend, AStoreWithUnsavedChangesKeepsNoCopy) {
    TempFolder folder;
    SqliteSettingsBackend inMemory(folder / "no" / "such" / "folder.db");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(inMemory.KeepLastGood());
    EXPECT_TRUE(log->Contains("no copy of"));
}

TEST(SqliteSettingsBackend, AnEarlierBadFileIsNeverOverwritten) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    WriteFile(folder / "settings.db.bad", "first");
    WriteFile(folder / "settings.db.bad.1", "second");
    WriteFile(folder / "settings.db.bad.2-wal", "a side file makes the name taken");
    WriteFile(file, "garbage, again");
    WriteFile(folder / "settings.db-wal", "its log");
    WriteFile(folder / "settings.db-shm", "its index");
    engine::ScopedLogCapture log;

    SqliteSettingsBackend backend(file);

    std::filesystem::path bad = folder / "settings.db.bad.3";
    EXPECT_EQ(log->Lines(), std::vector<std::string>{MovedLine(file, "file is not a database", bad.string())});
    EXPECT_EQ(ReadFile(folder / "settings.db.bad"), "first");
    EXPECT_EQ(ReadFile(folder / "settings.db.bad.1"), "second");
    EXPECT_EQ(ReadFile(folder / "settings.db.bad.2-wal"), "a side file makes the name taken");
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db.bad.2"));
    EXPECT_EQ(ReadFile(bad), "garbage, again");
    EXPECT_EQ(ReadFile(folder / "settings.db.bad.3-wal"), "its log");
    // SQLite rebuilds the shared-memory index of every file it opens; it only has to move along.
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.db.bad.3-shm"));
    EXPECT_TRUE(backend.IsFileOpen());
}

// Makes every file write of this process fail, as a full disk would, while it
// lives. Writes past the size limit fail with EFBIG instead of raising SIGXFSZ.
class FailingDiskWrites {
public:
    FailingDiskWrites() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FailingDiskWrites() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

std::string UnsavedLine(const std::filesystem::path& file, const std::string& change) {
    return "Stored settings: could not save " + change + " to " + file.string() +
           " (disk I/O error); the value is kept for this run and saved with the next write that succeeds.";
}

TEST(SqliteSettingsBackend, AFailedWriteIsLoggedKeptForTheRunAndSavedByTheNextWrite) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    engine::ScopedLogCapture log;
    {
        SqliteSettingsBackend backend(file);
        backend.Set("Level", 1);
        backend.Set("Coins", 40);
        {
            FailingDiskWrites diskFull;
            EXPECT_FALSE(backend.Set("Level", 2));
            EXPECT_FALSE(backend.Delete("Coins"));
        }
        EXPECT_EQ(log->Lines(), (std::vector<std::string>{UnsavedLine(file, "\"Level\""),
                                                          UnsavedLine(file, "the deletion of \"Coins\"")}));
        EXPECT_EQ(backend.Find("Level"), SettingValue(2));
        EXPECT_EQ(backend.Find("Coins"), std::nullopt);
        EXPECT_EQ(backend.UnsavedCount(), 2u);

        EXPECT_TRUE(backend.Set("LevelCount", 3));
        EXPECT_EQ(backend.UnsavedCount(), 0u);
    }
    SqliteSettingsBackend reopened(file);
    EXPECT_EQ(reopened.Find("Level"), SettingValue(2));
    EXPECT_EQ(reopened.Find("Coins"), std::nullopt);
    EXPECT_EQ(reopened.Find("LevelCount"), SettingValue(3));
    EXPECT_EQ(log->Lines().size(), 2u);
}

TEST(SqliteSettingsBackend, RewritingAHeldValueWritesNothingUnlessAChangeIsWaiting) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    engine::ScopedLogCapture log;
    SqliteSettingsBackend backend(file);
    backend.Set("Level", 4);
    FailingDiskWrites diskFull;
    // Nothing to write: the file already holds these.
    EXPECT_TRUE(backend.Set("Level", 4));
    EXPECT_TRUE(backend.Delete("Coins"));
    EXPECT_TRUE(log->Lines().empty());
    // A value of the other type is a change.
    EXPECT_FALSE(backend.Set("Level", std::string("4")));
    // While a change waits, the same value is written again (with it), not taken as saved.
    EXPECT_FALSE(backend.Set("Level", std::string("4")));
    EXPECT_FALSE(backend.Delete("Coins"));
    EXPECT_EQ(log->Lines().size(), 3u);
}

TEST(SqliteSettingsBackend, ClosingSavesWhatAFailedWriteLeftUnsaved) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    engine::ScopedLogCapture log;
    {
        SqliteSettingsBackend backend(file);
        FailingDiskWrites diskFull;
        EXPECT_FALSE(backend.Set("Level", 9));
    }
    EXPECT_EQ(IntOr(SqliteSettingsBackend(file), "Level", 1), 9);
}

TEST(SqliteSettingsBackend, AFileThatCannotBeOpenedIsLeftAloneAndTheRunKeepsItsValues) {
    TempFolder folder;
    WriteFile(folder / "not-a-folder", "a file where the folder should be");
    std::filesystem::path file = folder / "not-a-folder" / SqliteSettingsBackend::kFileName;
    engine::ScopedLogCapture log;

    SqliteSettingsBackend backend(file);
    EXPECT_FALSE(backend.IsFileOpen());
    EXPECT_FALSE(backend.Set("Level", 4));
    EXPECT_EQ(backend.Find("Level"), SettingValue(4));

    EXPECT_EQ(log->Lines(),
              (std::vector<std::string>{
                  "Stored settings: could not open " + file.string() +
                      " (unable to open database file); progress will not be saved in this run. "
                      "Check that the folder exists and is writable.",
                  "Stored settings: could not save \"Level\" (no settings file is open); "
                  "the value is kept for this run only."}));
    EXPECT_EQ(ReadFile(folder / "not-a-folder"), "a file where the folder should be");
}

TEST(SqliteSettingsBackend, OpensItsFileInTheDataFolder) {
    TempFolder folder;
    ScopedEnvironment environment("DEFLECT_DATA_DIR", (folder / "data").string());
    auto backend = SqliteSettingsBackend::OpenInDataFolder();
    EXPECT_EQ(backend->File(), folder / "data" / "settings.db");
    EXPECT_TRUE(backend->IsFileOpen());
    EXPECT_TRUE(backend->Set("Level", 2));
}

TEST(SqliteSettingsBackend, WithoutADataFolderTheRunKeepsItsValuesInMemory) {
    TempFolder folder;
    WriteFile(folder / "file", "in the way");
    ScopedEnvironment environment("DEFLECT_DATA_DIR", (folder / "file" / "data").string());
    engine::ScopedLogCapture log;
    auto backend = SqliteSettingsBackend::OpenInDataFolder();
    EXPECT_FALSE(backend->IsFileOpen());
    EXPECT_EQ(log->Lines(), std::vector<std::string>{
                                "Cannot create the data folder " + (folder / "file" / "data").string() +
                                ": Not a directory. Set DEFLECT_DATA_DIR or pass --data-dir to name a writable "
                                "folder. Progress will not be saved in this run."});
    EXPECT_FALSE(backend->Set("Level", 2));
    EXPECT_EQ(backend->Find("Level"), SettingValue(2));
}

}  // namespace
