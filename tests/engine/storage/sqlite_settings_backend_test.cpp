#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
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

const engine::LastGoodRule kProgress{{"Level", "LevelCount"}};

// A last good copy of Level `level` beside `file`, the file itself closed and checkpointed.
void KeepCopyOfLevel(const std::filesystem::path& file, int level) {
    SqliteSettingsBackend backend(file);
    backend.Set("Level", level);
    ASSERT_TRUE(backend.KeepLastGood(kProgress));
}

void RemoveWithSideFiles(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        std::filesystem::remove(side);
    }
}

struct NothingCase {
    const char* name;
    void (*lose)(const std::filesystem::path& file);
    const char* found;
};

const NothingCase kNothingCases[] = {
    {"Missing", [](const std::filesystem::path& file) { RemoveWithSideFiles(file); }, "is missing"},
    {"Empty",
     [](const std::filesystem::path& file) {
         RemoveWithSideFiles(file);
         WriteFile(file, "");
     },
     "is empty"},
    {"NoTable",
     [](const std::filesystem::path& file) {
         RemoveWithSideFiles(file);
         RunSql(file, "PRAGMA user_version = 3");
     },
     "holds no settings table"},
};

void PrintTo(const NothingCase& nothingCase, std::ostream* out) { *out << nothingCase.name; }

class SqliteSettingsLost : public ::testing::TestWithParam<NothingCase> {};

TEST_P(SqliteSettingsLost, GoesOnFromTheLastGoodCopyWithOneWarning) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    KeepCopyOfLevel(file, 4);
    std::string good = ReadFile(folder / "settings.db.good");
    GetParam().lose(file);
    engine::ScopedLogCapture log;

    auto backend = std::make_unique<SqliteSettingsBackend>(file);

    EXPECT_EQ(log->Lines(), std::vector<std::string>{"Stored settings: " + file.string() + " " + GetParam().found +
                                                     "; the game goes on from the last good copy, " +
                                                     (folder / "settings.db.good").string() + "."});
    EXPECT_EQ(log->Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(backend->Find("Level"), SettingValue(4));
    EXPECT_TRUE(ReadFile(folder / "settings.db.good") == good);
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db.bad"));
    EXPECT_TRUE(backend->Set("Level", 5));
    backend.reset();
    EXPECT_EQ(IntOr(SqliteSettingsBackend(file), "Level", -1), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteSettingsLost, ::testing::ValuesIn(kNothingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsBackend, AMissingStoreWithoutAUsableCopyStartsAfresh) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    WriteFile(folder / "settings.db.good", "not a database");
    {
        engine::ScopedLogCapture log;
        SqliteSettingsBackend first(folder / "other.db");
        EXPECT_TRUE(log->Entries().empty());
    }
    engine::ScopedLogCapture log;
    SqliteSettingsBackend backend(file);
    EXPECT_TRUE(backend.IsFileOpen());
    EXPECT_EQ(backend.Find("Level"), std::nullopt);
    ASSERT_EQ(log->Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log->Contains("could not be used")) << log->Lines()[0];
    EXPECT_EQ(ReadFile(folder / "settings.db.good"), "not a database");
}

TEST(SqliteSettingsBackend, AfterAFinishedLevelTheFileAloneHoldsTheProgress) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    // A game killed after its first finished level and a later write: only the
    // log holds what came after the copy.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetConsoleEnabled(false);
        SqliteSettingsBackend backend(file);
        backend.Set("Level", 6);
        backend.KeepLastGood(kProgress);
        backend.WaitForDisk();  // the finished level's syncs, made off the game's thread
        backend.Set("Level", 7);
        _exit(0);  // no destructor: nothing folds the log in on the way out
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A backup, or a cleaner, that keeps the main file only.
    std::filesystem::remove(folder / "settings.db-wal");
    std::filesystem::remove(folder / "settings.db-shm");
    engine::ScopedLogCapture log;

    SqliteSettingsBackend backend(file);

    EXPECT_EQ(backend.Find("Level"), SettingValue(6));
    EXPECT_TRUE(log->Entries().empty()) << log->Entries().front().message;
}

TEST(SqliteSettingsBackend, TheLastGoodCopyIsNeverReplacedByLessProgressUnlessResetOnPurpose) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    auto goodLevel = [&](const char* key) {
        engine::SettingsMap values = engine::SettingsDatabase::Read(folder / "settings.db.good").values;
        auto found = values.find(key);
        return found != values.end() && std::holds_alternative<int>(found->second) ? std::get<int>(found->second) : -1;
    };
    SqliteSettingsBackend backend(file);
    backend.Set("Level", 4);
    backend.Set("LevelCount", 9);
    ASSERT_TRUE(backend.KeepLastGood(kProgress));
    {
        engine::ScopedLogCapture log;
        for (auto [level, count] : {std::pair{1, 9}, std::pair{4, 8}, std::pair{3, 20}}) {
            backend.Set("Level", level);
            backend.Set("LevelCount", count);
            EXPECT_FALSE(backend.KeepLastGood(kProgress)) << level << " " << count;
        }
        ASSERT_EQ(log->Lines(engine::LogLevel::Warning).size(), 3u);
        EXPECT_EQ(log->Lines()[0], "Stored settings: the last good copy " + (folder / "settings.db.good").string() +
                                       " was kept as it is (it holds \"Level\" 4, the store 1): progress is never "
                                       "lowered by a copy.");
        backend.Delete("Level");
        EXPECT_FALSE(backend.KeepLastGood(kProgress));
    }
    backend.Set("Level", 4);
    backend.Set("LevelCount", 10);
    EXPECT_TRUE(backend.KeepLastGood(kProgress));  // more progress, or the same, is kept
    backend.WaitForDisk();
    EXPECT_EQ(goodLevel("LevelCount"), 10);
    backend.Set("Level", 1);
    backend.Set("LevelCount", 1);
    EXPECT_TRUE(backend.KeepLastGood(engine::LastGoodRule{kProgress.progressKeys, true}));
    backend.WaitForDisk();
    EXPECT_EQ(goodLevel("Level"), 1);
}

TEST(SqliteSettingsBackend, ACopyThatFailsOffTheGamesThreadIsLoggedOnItAndTheLastCopyStands) {
    TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    SqliteSettingsBackend backend(file);
    backend.Set("Level", 3);
    ASSERT_TRUE(backend.KeepLastGood(kProgress));
    backend.WaitForDisk();
    const std::string good = ReadFile(folder / "settings.db.good");
    // The copy's new file cannot be made: a folder stands in its place.
    std::filesystem::create_directories(folder / "settings.db.good.new" / "in the way");
    backend.Set("Level", 4);
    engine::ScopedLogCapture log;
    EXPECT_TRUE(backend.KeepLastGood(kProgress));  // asked for; made on the store's thread
    backend.WaitForDisk();
    ASSERT_EQ(log->Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log->Contains("no copy of " + file.string() + " was kept")) << log->Lines()[0];
    EXPECT_TRUE(ReadFile(folder / "settings.db.good") == good);
    // The store itself lost nothing, and the next copy goes through once the way is clear.
    std::filesystem::remove_all(folder / "settings.db.good.new");
    EXPECT_TRUE(backend.KeepLastGood(kProgress));
    backend.WaitForDisk();
    EXPECT_EQ(engine::SettingsDatabase::Read(folder / "settings.db.good").values.at("Level"), SettingValue(4));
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
    engine::Engine engine(std::make_unique<engine::NullPlatform>());  // the data folder is its service
    TempFolder folder;
    ScopedEnvironment environment("DEFLECT_DATA_DIR", (folder / "data").string());
    auto backend = SqliteSettingsBackend::OpenInDataFolder();
    EXPECT_EQ(backend->File(), folder / "data" / "settings.db");
    EXPECT_TRUE(backend->IsFileOpen());
    EXPECT_TRUE(backend->Set("Level", 2));
}

TEST(SqliteSettingsBackend, WithoutADataFolderTheRunKeepsItsValuesInMemory) {
    engine::Engine engine(std::make_unique<engine::NullPlatform>());  // the data folder is its service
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
