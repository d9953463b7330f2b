// Tests for engine::Preferences: persistence across objects, kinds, awkward keys and unusable
// files.
#include "engine/base/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder under the system temp folder, removed with everything in it
class TempFolder {
 public:
  // The process id keeps parallel test processes apart and the static counter keeps folders within
  // one process apart. create_directory returns false when the folder already exists, so a
  // leftover from an earlier run makes the loop try the next number instead of reusing it.
  TempFolder() {
    static int counter = 0;
    do {
      path_ = fs::temp_directory_path() /
              ("crew_escape_prefs_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    } while (!fs::create_directory(path_));
  }
  ~TempFolder() {
    // The overload taking an error code reports failure without a filesystem exception, which must
    // not leave a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Each object removes its folder when destroyed, so a copy would remove it while the other
  // object still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Binary mode keeps the bytes exact, which the damage cases rely on when they overwrite pages by
// offset. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every entry under `folder` with its bytes, so a test can tell that nothing was touched
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Keys are paths relative to the folder and the map sorts them, so two snapshots compare equal
  // whatever order the directory walk takes. Files that appear or vanish count as differences too.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    entries[name] = entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>";
  }
  return entries;
}

// Uses its own connection, separate from any Preferences object. True means that the SQL ran
// without an error; rows it yields are discarded. The handle is closed after a failed open as
// well, since SQLite usually allocates one even then.
bool ExecSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.string().c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Cases that need bad rows or a damaged neighbouring table start from this layout, so the column
// check passes and the error comes from the contents instead.
constexpr const char* kOurTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, "
    "number INTEGER) WITHOUT ROWID;";

class PrefsTest : public ::testing::Test {
 protected:
  // Neither "saves" nor "slot" exists when a test starts, so a persistent store at this path also
  // shows that opening creates the missing parent folders.
  fs::path File() const { return folder_.Path() / "saves" / "slot" / "prefs.db"; }

  TempFolder folder_;
  LogCapture log_;
};

TEST_F(PrefsTest, SavedChangesReachTheNextOpenAndUnsavedOnesDoNot) {
  {
    Preferences first(File());
    ASSERT_TRUE(first.IsPersistent());
    first.SetString("name", "Ada");
    first.SetInt("level", 3);
    // The lowest int checks that the sign and the full range survive the trip through SQLite's
    // 64-bit integers.
    first.SetInt("lowest", std::numeric_limits<int>::min());
    first.SetString("doomed", "soon gone");
    ASSERT_TRUE(first.Save());
  }
  {
    Preferences second(File());
    EXPECT_EQ(second.GetString("name"), "Ada");
    EXPECT_EQ(second.GetInt("level"), 3);
    EXPECT_EQ(second.GetInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_TRUE(second.HasKey("doomed"));
    second.DeleteKey("doomed");
    second.SetInt("level", 4);
    ASSERT_TRUE(second.Save());
    // These three changes come after the last Save, and the object is then destroyed. The third
    // open must find level 4 and the name still there, which shows that destruction does not write
    // pending changes.
    second.SetString("unsaved", "lost");
    second.SetInt("level", 99);
    second.DeleteKey("name");
  }
  Preferences third(File());
  EXPECT_EQ(third.GetString("name"), "Ada");
  EXPECT_EQ(third.GetInt("level"), 4);
  EXPECT_FALSE(third.HasKey("doomed"));
  EXPECT_FALSE(third.HasKey("unsaved"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
  {
    Preferences first(File());
    first.SetString("old", "a");
    first.SetInt("count", 1);
    ASSERT_TRUE(first.Save());
  }
  {
    Preferences second(File());
    // The deletion and the new value for "count" reach the file through one Save. The stored row
    // for "old" must go, while "count" must end as 2, not be removed along with the earlier value
    // of 1.
    second.DeleteAll();
    EXPECT_FALSE(second.HasKey("old"));
    second.SetInt("count", 2);
    ASSERT_TRUE(second.Save());
  }
  Preferences third(File());
  EXPECT_FALSE(third.HasKey("old"));
  EXPECT_EQ(third.GetInt("count"), 2);
}

TEST_F(PrefsTest, StringsAndIntsAreSeparateKindsBeforeAndAfterSaving) {
  // The same checks run on the object that made the changes and on a reopened one, so values held
  // in memory and values read from the file must follow the same rules.
  auto expectKinds = [](const Preferences& prefs) {
    EXPECT_EQ(prefs.GetString("text"), "42");
    // Reading a key as the other kind gives the caller's default. The text "42" is not parsed as a
    // number, so the result is -1 and not 42.
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetInt("number"), 7);
    EXPECT_EQ(prefs.GetString("number", "none"), "none");
    EXPECT_EQ(prefs.GetInt("changed"), 5);
    EXPECT_EQ(prefs.GetString("changed", "none"), "none");
    EXPECT_TRUE(prefs.HasKey("text"));
    EXPECT_TRUE(prefs.HasKey("number"));
    EXPECT_EQ(prefs.GetInt("missing", 11), 11);
    EXPECT_EQ(prefs.GetString("missing", "fallback"), "fallback");
  };
  {
    Preferences prefs(File());
    prefs.SetString("text", "42");
    prefs.SetInt("number", 7);
    prefs.SetString("changed", "was text");
    // A key holds one value of one kind: setting the int replaces the text, so GetString then
    // falls back to "none".
    prefs.SetInt("changed", 5);
    expectKinds(prefs);
    ASSERT_TRUE(prefs.Save());
  }
  Preferences reopened(File());
  expectKinds(reopened);
}

TEST_F(PrefsTest, KeysAndValuesWithQuotesAndSqlSurviveARoundTrip) {
  // The values reach SQL as data, so quotes, comment marks, wildcards and parameter names must
  // come back unchanged. The empty string is a valid key, and the last entry checks a key of 5000
  // characters.
  const std::vector<std::string> awkward = {
      "",
      "'",
      "\"",
      "it's \"quoted\"",
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "%_\\",
      "?1 :name @p $v",
      "line\nbreak\ttab",
      "Größe ✓ 名前",
      std::string(5000, 'k'),
  };
  {
    Preferences prefs(File());
    prefs.SetString("bystander", "still here");
    for (size_t i = 0; i < awkward.size(); ++i) {
      prefs.SetString(awkward[i], awkward[i] + "|value");
      // The prefix gives the int a key of its own; under the same key it would replace the string
      // set just above.
      prefs.SetInt("int:" + awkward[i], static_cast<int>(i));
    }
    ASSERT_TRUE(prefs.Save());
  }
  Preferences reopened(File());
  EXPECT_EQ(reopened.GetString("bystander"), "still here");
  for (size_t i = 0; i < awkward.size(); ++i) {
    // The trace is cut to 40 bytes so that the 5000-character key does not flood a failure
    // message.
    SCOPED_TRACE(awkward[i].substr(0, 40));
    EXPECT_EQ(reopened.GetString(awkward[i]), awkward[i] + "|value");
    EXPECT_EQ(reopened.GetInt("int:" + awkward[i], -1), static_cast<int>(i));
  }
}

TEST_F(PrefsTest, FailedSaveIsLoggedOnceAndKeepsChangesForTheNextSave) {
  Preferences prefs(File());
  ASSERT_TRUE(prefs.Save());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
  // An exclusive transaction on a second connection holds the file locked, so the saves below fail
  // although the store opened normally.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  prefs.SetInt("volume", 8);
  EXPECT_FALSE(prefs.Save());
  prefs.SetString("name", "Ada");
  EXPECT_FALSE(prefs.Save());
  // Two saves failed but one error is logged: repeated failures do not fill the log.
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, File().string()));

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock gone, one Save writes both changes: the volume from before the first failure and
  // the name set between the two failures.
  EXPECT_TRUE(prefs.Save());
  Preferences reopened(File());
  EXPECT_EQ(reopened.GetInt("volume"), 8);
  EXPECT_EQ(reopened.GetString("name"), "Ada");
}

// A save runs on the game thread: it gives a locked file a moment, not the seconds the opening
// waits, and leaves its changes for the next save. The holder here lets go well within those
// seconds, so a save that waited for it would have gone through.
TEST_F(PrefsTest, ASaveDoesNotWaitForAFileAnotherProgramHoldsLocked) {
  Preferences prefs(File());
  ASSERT_TRUE(prefs.Save());
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Tells the holder thread that Save has returned, so it can release the lock early instead of
  // sleeping out its full time.
  std::atomic<bool> saved{false};
  std::thread letGo([&] {
    // The lock is held for at least about a second, 100 sleeps of 10 ms, unless Save returns
    // first. A Save that waited longer than that would succeed and fail the check on committed
    // below.
    for (int i = 0; i < 100 && !saved; ++i) std::this_thread::sleep_for(10ms);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  });
  prefs.SetInt("volume", 8);
  const bool committed = prefs.Save();
  saved = true;
  // The thread uses the holder connection for its COMMIT, so it must finish before that connection
  // is closed. Joining also guarantees that the lock is released before the second Save.
  letGo.join();
  sqlite3_close(holder);
  EXPECT_FALSE(committed) << "the save waited for the lock";
  EXPECT_TRUE(prefs.HasPendingChanges());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "database is locked"));
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(prefs.HasPendingChanges());
  EXPECT_EQ(Preferences(File()).GetInt("volume"), 8);
}

// Another program holding the file locked: the store waits, then works from defaults and opens
// the file at a later save, keeping what it replaces
TEST_F(PrefsTest, ABusyFileIsRetriedAtTheNextSaveAndWhatItReplacesIsKept) {
  {
    Preferences first(File());
    first.SetString("r_p", "stored record");
    first.SetInt("volume", 7);
    ASSERT_TRUE(first.Save());
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    // The short timeout keeps the test quick: the constructor gives up after about 50 ms and the
    // store starts empty, which is why the stored "r_p" is not visible yet.
    Preferences prefs(File(), /*busyTimeoutMs=*/50);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "is busy"));
    EXPECT_FALSE(prefs.HasKey("r_p"));
    prefs.SetString("r_p", "this run's record");
    prefs.SetString("name", "Ada");
    // Save tries to open the file again. While the lock is held it returns false and keeps this
    // run's values in memory.
    EXPECT_FALSE(prefs.Save()) << "still locked";
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "trying again at the next save"));

    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // This Save opens the file and merges it with memory. A key set in this run wins, and its
    // stored value moves to the key with ".replaced" added; a key not set in this run, such as
    // volume with 7, is loaded.
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(prefs.GetInt("volume"), 7) << "stored values this run did not set come back";
    EXPECT_EQ(prefs.GetString("r_p.replaced"), "stored record");
  }
  sqlite3_close(holder);
  // A fresh open confirms that the merged values were written to the file, not just held by the
  // object that merged them.
  Preferences after(File());
  EXPECT_EQ(after.GetString("r_p"), "this run's record");
  EXPECT_EQ(after.GetString("r_p.replaced"), "stored record");
  EXPECT_EQ(after.GetString("name"), "Ada");
  EXPECT_EQ(after.GetInt("volume"), 7);
}

TEST_F(PrefsTest, InMemoryStoreWorksAndNeverSavesOrLogs) {
  Preferences prefs;
  EXPECT_FALSE(prefs.IsPersistent());
  prefs.SetString("a", "1");
  prefs.SetInt("b", 2);
  prefs.SetInt("c", 3);
  prefs.DeleteKey("b");
  prefs.DeleteKey("never set");
  EXPECT_EQ(prefs.GetString("a"), "1");
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_EQ(prefs.GetInt("c"), 3);
  // Without a file Save returns false, yet this is not an error: the log must stay empty to the
  // end of the test.
  EXPECT_FALSE(prefs.Save());
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_FALSE(prefs.HasKey("c"));
  EXPECT_TRUE(log_.Entries().empty());
}

// A file that Preferences should accept. The setup writes it before the store is opened, and the
// optional query then checks that its earlier contents are still readable.
struct UsableCase {
  const char* name;
  std::function<void(const fs::path& file)> setup;
  // Reads data the file held before, or null when it held none
  const char* earlierData;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const UsableCase& usable, std::ostream* out) {
  *out << usable.name;
}

class PrefsUsableFileTest : public ::testing::TestWithParam<UsableCase> {
 protected:
  TempFolder folder_;
};

// A sound database without our table gains it and keeps whatever else it held
TEST_P(PrefsUsableFileTest, GainsTheTableAndKeepsOtherData) {
  const fs::path file = folder_.Path() / "prefs.db";
  GetParam().setup(file);
  // Capturing starts after the setup, so the error count below covers only what Preferences logs.
  LogCapture log;
  {
    Preferences prefs(file);
    ASSERT_TRUE(prefs.IsPersistent());
    prefs.SetInt("volume", 6);
    ASSERT_TRUE(prefs.Save());
  }
  EXPECT_EQ(Preferences(file).GetInt("volume"), 6);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  if (GetParam().earlierData) {
    EXPECT_TRUE(ExecSql(file, GetParam().earlierData));
  }
}

// The last argument turns each case name into part of the test name. GoogleTest accepts only
// letters, digits and underscores there, and the names must be unique within the suite. The empty
// file is a valid case because SQLite treats zero bytes as a new database.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsUsableFileTest,
    ::testing::Values(UsableCase{"empty_file", [](const fs::path& file) { WriteBytes(file, ""); },
                                 nullptr},
                      UsableCase{"other_tables",
                                 [](const fs::path& file) {
                                   // The table prefs_backup starts with our table's name, so
                                   // finding the table must depend on the exact name and not on a
                                   // prefix.
                                   ASSERT_TRUE(ExecSql(file,
                                                       "CREATE TABLE scores(v INTEGER);"
                                                       "INSERT INTO scores VALUES(12);"
                                                       "CREATE TABLE prefs_backup(key TEXT)"));
                                 },
                                 "SELECT v FROM scores WHERE v = 12"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that Preferences must refuse to use. The reason is matched as a part of the logged text,
// so it should be specific enough to tell one kind of refusal from another.
struct UnusableCase {
  const char* name;
  // Prepares the folder and returns the path handed to Preferences
  std::function<fs::path(const fs::path& folder)> setup;
  // Part of the reason the error should give
  const char* reason;
};

void PrintTo(const UnusableCase& unusable, std::ostream* out) {
  *out << unusable.name;
}

class PrefsUnusableFileTest : public ::testing::TestWithParam<UnusableCase> {
 protected:
  TempFolder folder_;
};

TEST_P(PrefsUnusableFileTest, LogsOnceWorksInMemoryAndLeavesTheFileAlone) {
  const fs::path file = GetParam().setup(folder_.Path());
  // Taken after the setup and before the store opens, so later differences come from Preferences,
  // including journal files left beside the database.
  const auto before = Snapshot(folder_.Path());
  LogCapture log;
  {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.IsPersistent());
    // Opening logs one error, which names the file and the reason. The two failed saves further
    // down add one more between them, giving the total of 2.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason));
    EXPECT_FALSE(prefs.HasKey("volume"));

    // Setting, reading and deleting must keep working in memory after the refusal, so the program
    // can run on without stored preferences.
    prefs.SetInt("volume", 3);
    prefs.SetString("name", "Ada");
    prefs.DeleteKey("name");
    EXPECT_EQ(prefs.GetInt("volume"), 3);
    EXPECT_FALSE(prefs.HasKey("name"));
    EXPECT_FALSE(prefs.Save());
    prefs.SetInt("volume", 4);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("volume"), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
  }
  // The store is already destroyed here, so a write made during destruction would show as well.
  // Comparing inside EXPECT_TRUE keeps a failure from printing the whole contents of the files.
  EXPECT_TRUE(Snapshot(folder_.Path()) == before) << "the folder's contents changed";
}

fs::path WithSql(const fs::path& folder, const std::string& sql) {
  const fs::path file = folder / "prefs.db";
  EXPECT_TRUE(ExecSql(file, sql));
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsUnusableFileTest,
    ::testing::Values(
        UnusableCase{"garbage_bytes",
                     [](const fs::path& folder) {
                       const fs::path file = folder / "prefs.db";
                       std::string garbage;
                       // The pattern is fixed so that runs are repeatable: it starts 0, 37, 74. It
                       // therefore lacks the text that opens an SQLite file, and SQLite rejects it
                       // as not being a database.
                       for (int i = 0; i < 8192; ++i) garbage += static_cast<char>(i * 37 % 251);
                       WriteBytes(file, garbage);
                       return file;
                     },
                     "file is not a database"},
        UnusableCase{"damaged_page",
                     [](const fs::path& folder) {
                       const fs::path file = folder / "prefs.db";
                       {
                         // The inner block closes the store before the file is read back, so the
                         // bytes are complete and no open connection is using them. 300 values of
                         // 100 characters need about 30,000 bytes, enough to spread the table over
                         // several pages.
                         Preferences prefs(file);
                         for (int i = 0; i < 300; ++i) {
                           prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
                         }
                         EXPECT_TRUE(prefs.Save());
                       }
                       std::string bytes = ReadBytes(file);
                       EXPECT_GT(bytes.size(), 3 * 4096u);
                       // Overwrites bytes 4096 to 8191, the second page at a page size of 4096.
                       // The first page with the header and schema stays intact, so the file is
                       // still recognised as a database and the damage shows only when its pages
                       // are read.
                       bytes.replace(4096, 4096, std::string(4096, '\xAB'));
                       WriteBytes(file, bytes);
                       return file;
                     },
                     "malformed"},
        // Only the integrity check sees this: reading the prefs table never touches the pages
        UnusableCase{"damaged_other_table",
                     [](const fs::path& folder) {
                       // The prefs table is valid and holds one row. The recursive query then adds
                       // 300 rows of 100 digits to scores, so the end of the file belongs to that
                       // table.
                       const fs::path file =
                           WithSql(folder, std::string(kOurTable) +
                                               "INSERT INTO prefs VALUES('volume', 1, NULL, 7);"
                                               "CREATE TABLE scores(v TEXT);"
                                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                               "SELECT i + 1 FROM n WHERE i < 300) "
                                               "INSERT INTO scores SELECT printf('%0100d', i) "
                                               "FROM n;");
                       std::string bytes = ReadBytes(file);
                       EXPECT_GT(bytes.size(), 5 * 4096u);
                       // Replaces the last 4096 bytes, which leaves the prefs pages near the start
                       // of the file untouched.
                       bytes.replace(bytes.size() - 4096, 4096, std::string(4096, '\xAB'));
                       WriteBytes(file, bytes);
                       return file;
                     },
                     "malformed"},
        UnusableCase{"parent_is_a_file",
                     [](const fs::path& folder) {
                       // A plain file stands where the parent folder would have to be, so creating
                       // that folder fails.
                       WriteBytes(folder / "blocker", "a plain file");
                       return folder / "blocker" / "prefs.db";
                     },
                     "cannot create its folder"},
        UnusableCase{"path_is_a_folder",
                     [](const fs::path& folder) {
                       // The parent folder exists here, so the failure comes from SQLite, which
                       // cannot open a folder as a database file.
                       fs::create_directory(folder / "prefs.db");
                       return folder / "prefs.db";
                     },
                     "unable to open"},
        UnusableCase{"foreign_columns",
                     [](const fs::path& folder) {
                       return WithSql(folder,
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                                      "INSERT INTO prefs VALUES('volume', '7');");
                     },
                     "columns other than"},
        UnusableCase{"no_primary_key",
                     [](const fs::path& folder) {
                       // All four column names are right, but key is not the primary key, so the
                       // table is refused on its structure although its row looks usable.
                       return WithSql(folder,
                                      "CREATE TABLE prefs(key TEXT, kind INTEGER, text TEXT, "
                                      "number INTEGER);"
                                      "INSERT INTO prefs VALUES('volume', 1, NULL, 7);");
                     },
                     "columns other than"},
        UnusableCase{"extra_column",
                     [](const fs::path& folder) {
                       // The four expected columns are all present; one additional column is
                       // enough for a refusal.
                       return WithSql(folder,
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, "
                                      "text TEXT, number INTEGER, extra BLOB);"
                                      "INSERT INTO prefs VALUES('volume', 1, NULL, 7, NULL);");
                     },
                     "columns other than"},
        UnusableCase{"unknown_kind",
                     [](const fs::path& folder) {
                       // The layout matches, so the refusal comes from the row itself. The
                       // expected reason is the key, because the error should say which entry
                       // could not be read.
                       return WithSql(folder,
                                      std::string(kOurTable) +
                                          "INSERT INTO prefs VALUES('volume', 9, NULL, 7);");
                     },
                     "volume"},
        UnusableCase{"int_out_of_range",
                     [](const fs::path& folder) {
                       // 4294967296 is 2 to the power of 32. SQLite stores it without loss, but it
                       // does not fit a 32-bit int, and cutting it to 32 bits would give 0, so the
                       // value must be refused instead of narrowed.
                       return WithSql(
                           folder, std::string(kOurTable) +
                                       "INSERT INTO prefs VALUES('volume', 1, NULL, 4294967296);");
                     },
                     "volume"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
