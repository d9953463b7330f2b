// The game with a damaged saved record or database file: it starts, says in one line what it
// found, plays on from what could be read, and never overwrites what it could not read without
// keeping a copy.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a folder of its own: the process id and the test's name keep runs in parallel
// processes apart. The data folder is made at once because Store and the damage cases write
// prefs.db into it before any game starts.
class SavedRecordTest : public ::testing::Test {
 protected:
  SavedRecordTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-record-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data");
    // The event manager is a single instance for the whole process, so it is cleared before each
    // test's game starts.
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~SavedRecordTest() override {
    std::error_code ignored;
    // The read-only case takes away write permission, which is given back here. The error code
    // overloads matter: a missing file must not throw out of a destructor, which would end the
    // process.
    fs::permissions(database(), fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }

  fs::path database() const { return folder_ / "data" / "prefs.db"; }

  void Store(const std::string& key, const std::string& text) {
    engine::Preferences preferences(database());
    preferences.SetString(key, text);
    ASSERT_TRUE(preferences.Save());
  }

  // Plays through the boot and a few frames of the game scene and quits; the state dump
  nlohmann::json Play() {
    app::Options options;
    options.headless = true;
    options.frames = 75;
    options.dataDir = folder_ / "data";
    options.contentDir = CREW_ESCAPE_CONTENT_DIR;
    options.dumpStateFile = folder_ / "state.json";
    {
      // The inner scope destroys the runner before the state dump is read.
      app::GameRunner runner(options);
      if (!runner.Start()) {
        // The null returned here turns into an object on lookup, so state["gold"] compares unequal
        // and the test fails without throwing.
        ADD_FAILURE() << "the game did not start";
        return nullptr;
      }
      EXPECT_EQ(runner.Run(), 0);
    }
    return nlohmann::json::parse(std::ifstream(folder_ / "state.json"));
  }

  // Error and warning lines that name the database or the record
  int LinesAbout(const engine::LogCapture& log) const {
    int count = 0;
    for (const auto& entry : log.Entries()) {
      if (entry.level == engine::LogLevel::Info) continue;
      // The closing quote is part of the match, so a message naming only "r_p.damaged" does not
      // count by its key. An entry that names both the file and the key counts once.
      if (entry.message.find(database().string()) != std::string::npos ||
          entry.message.find("\"r_p\"") != std::string::npos) {
        ++count;
      }
    }
    return count;
  }

  fs::path folder_;
};

// Reads in binary so that files can be compared byte for byte; a file that cannot be opened gives
// an empty string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SavedRecordTest, ARecordThatCanBePartlyReadKeepsWhatItCanAndACopyOfTheText) {
  struct Case {
    const char* stored;
    int gold;
    int level;
    // Whether the text is kept under "r_p.damaged"
    bool kept;
  };
  // A copy is expected when the text does not parse or a field has the wrong type. Numbers out of
  // range are only raised to their minimum, and a missing field takes it: Gold -40 becomes 0,
  // Level -3 becomes 1.
  const Case cases[] = {
      // One byte cut off the end, as a torn write would leave it
      {R"({"Gold":350,"Level":7)", 350, 7, true},
      {R"({"Gold":350,"Lev)", 350, 1, true},
      {R"({"Gold":"350","Level":7})", 0, 7, true},
      {R"({"Gold":350})", 350, 1, false},
      {R"({"Gold":-40,"Level":-3})", 0, 1, false},
      {R"({"Gold":12,"Level":0})", 12, 1, false},
      {"not a record", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A database left from the case before could still hold "r_p.damaged", and the cases that
    // expect no copy would fail.
    fs::remove(database());
    Store("r_p", c.stored);
    // Capturing starts after Store, so only lines from the game's own run are counted.
    engine::LogCapture log;
    nlohmann::json state = Play();
    EXPECT_EQ(state["gold"], c.gold);
    EXPECT_EQ(state["level"], c.level);
    EXPECT_EQ(LinesAbout(log), 1) << "one line says what was found";
    engine::Preferences after(database());
    // The game must have written back a whole record, compared as text: the one cut off in "Lev"
    // comes back as {"Gold":350,"Level":1}.
    EXPECT_EQ(after.GetString("r_p"),
              nlohmann::json({{"Gold", c.gold}, {"Level", c.level}}).dump());
    EXPECT_EQ(after.GetString("r_p.damaged", "(none)"), c.kept ? c.stored : "(none)");
  }
}

TEST_F(SavedRecordTest, AnUnusableDatabaseFileIsReportedAndLeftAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // The level the run starts at: the stored 4 where the file can be read
    int level;
    // What the error line says of the file
    const char* says;
  };
  // The path argument is ignored because Store writes to database(), the same path each case is
  // given.
  auto healthy = [this](const fs::path&) { Store("r_p", R"({"Gold":90,"Level":4})"); };
  const Case cases[] = {
      {"truncated",
       [&](const fs::path& file) {
         healthy(file);
         // The fillers add some 40,000 bytes, many SQLite pages, so halving the file cuts off real
         // content.
         for (int i = 0; i < 200; ++i) Store("filler" + std::to_string(i), std::string(200, 'f'));
         fs::resize_file(file, fs::file_size(file) / 2);
       },
       1, "cannot be used"},
      {"garbage",
       [](const fs::path& file) {
         std::ofstream out(file, std::ios::binary);
         // The bytes follow a fixed pattern starting 0, 31, 62, so each run gets the same file and
         // it lacks SQLite's header.
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(i * 31 % 251));
       },
       1, "cannot be used"},
      {"directory", [](const fs::path& file) { fs::create_directory(file); }, 1, "cannot be used"},
      {"wrong_schema",
       [](const fs::path& file) {
         // This is a sound SQLite file whose table has another layout; its level 4 must not be
         // used, hence the expected level 1.
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                      "INSERT INTO prefs VALUES('r_p', '{\"Gold\":90,\"Level\":4}');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       1, "cannot be used"},
      {"read_only",
       [&](const fs::path& file) {
         healthy(file);
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
       },
       4, "not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "read_only" && ::geteuid() == 0) {
      std::puts("read_only case not run: root writes to read-only files");
      continue;
    }
    // The case before may have left a folder or a read-only file at the database's path, so the
    // whole data folder is replaced.
    fs::remove_all(folder_ / "data");
    fs::create_directories(folder_ / "data");
    c.make(database());
    const bool isFolder = fs::is_directory(database());
    const std::string before = isFolder ? "" : Bytes(database());
    engine::LogCapture log;
    nlohmann::json state = Play();
    EXPECT_EQ(state["level"], c.level);
    // The quote after the path ties the match to the end of the file name.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, database().string() + "'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.says));
    EXPECT_EQ(fs::is_directory(database()), isFolder);
    if (!isFolder) {
      // EXPECT_EQ would print both binary contents on a mismatch.
      EXPECT_TRUE(Bytes(database()) == before) << "the file was changed";
    }
  }
}

}  // namespace
