// Tests for the JSON Lines event log.
#include "engine/base/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

using nlohmann::ordered_json;

// Emits events into a log and checks the JSON line, the listener's view or the reported error that
// follows. The log's clock returns `now_`, so a test sets frame and time by assigning it before
// Emit. Tests that check the file open it first and read it back with ReadLines; others attach an
// observer or a listener and need no file. Each test works in its own temporary directory, named
// after the process and the test so that parallel runs do not collide, and TearDown removes it.
class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("event_log_test_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "events.jsonl";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Opens the file afresh on each call, often while the log still has it open, so it sees only
  // what has already been handed to the system. A file that cannot be opened gives no lines.
  std::vector<std::string> ReadLines() const {
    std::ifstream in(file_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path dir_;
  std::filesystem::path file_;
  EventLog::Clock now_{0, 0.0};
  // The clock reads `now_` through `this` each time it is called, so later assignments take effect
  // without touching the log.
  EventLog log_{[this] { return now_; }};
};

TEST_F(EventLogTest, WritesClockThenEventThenFieldsInGivenOrder) {
  ASSERT_TRUE(log_.Open(file_));
  EXPECT_TRUE(log_.IsOpen());
  now_ = {7, 1.25};
  // "zeta" comes before "alpha" to show that fields keep the given order and are not sorted.
  log_.Emit("crewmate_joined", {{"name", "Ada"}, {"zeta", 1}, {"alpha", {1, 2}}});
  now_ = {8, 1.5};
  log_.Emit("paused");
  log_.Close();
  EXPECT_FALSE(log_.IsOpen());

  EXPECT_EQ(
      ReadLines(),
      (std::vector<std::string>{
          R"({"frame":7,"t":1.25,"event":"crewmate_joined","name":"Ada","zeta":1,"alpha":[1,2]})",
          R"({"frame":8,"t":1.5,"event":"paused"})"}));
}

TEST_F(EventLogTest, TimeIsRoundedToMicrosecondsAndPrintedInItsShortestForm) {
  struct Case {
    double time;
    std::string text;
  };
  // For example, 0.1 + 0.2 is 0.30000000000000004 as a double and rounds to 0.3, while 265 / 60 =
  // 4.41666... rounds up to 4.416667. A whole number of seconds keeps its ".0".
  const Case cases[] = {
      {0.1 + 0.2, "0.3"},
      {1.23456789, "1.234568"},
      {2.0000004, "2.0"},
      {1.0 / 3.0, "0.333333"},
      // The JSON library alone writes these with seventeen digits
      {4.408331, "4.408331"},
      {4.4083310000000004, "4.408331"},
      {265.0 / 60.0, "4.416667"},
  };
  ASSERT_TRUE(log_.Open(file_));
  for (const Case& c : cases) {
    now_.time = c.time;
    log_.Emit("tick");
  }
  std::vector<std::string> lines = ReadLines();
  // Stops on a missing line, because the loop below uses one index for both lists.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], R"({"frame":0,"t":)" + cases[i].text + R"(,"event":"tick"})")
        << "time " << cases[i].time;
  }
}

TEST_F(EventLogTest, FractionalFieldsArePrintedInTheirShortestFormAndReadBackTheSame) {
  ASSERT_TRUE(log_.Open(file_));
  // Unlike the time, fields are not rounded to microseconds: 0.30000000000000004 must keep all its
  // digits, or it would read back as a different number.
  const ordered_json fields = {{"at", {4.408331, -0.1, 2.0, 1e21}},
                               {"nested", {{"x", 0.30000000000000004}}},
                               {"whole", 3},
                               {"nothing", nullptr}};
  log_.Emit("placed", fields);
  std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"frame":0,"t":0.0,"event":"placed","at":[4.408331,-0.1,2.0,1e+21],)"
                      R"("nested":{"x":0.30000000000000004},"whole":3,"nothing":null})");
  ordered_json read = ordered_json::parse(lines[0]);
  EXPECT_EQ(read["at"], fields["at"]);
  EXPECT_EQ(read["nested"], fields["nested"]);
}

TEST_F(EventLogTest, FieldsGivenAsAListWriteTheLineTheSameFieldsBuiltAsJsonWrite) {
  ASSERT_TRUE(log_.Open(file_));
  const ordered_json params = {{"level", 2}, {"tags", {"a", "b"}}};
  const std::string name = "Ada";
  // This call passes a plain list of fields, the next one a JSON object built from the same
  // values. The values include one too large for 32 bits and a float, whose widening to double
  // shows as 0.10000000149011612.
  log_.Emit("listed", {{"name", name},
                       {"count", 3},
                       {"big", 5000000000ull},
                       {"below", -2},
                       {"ratio", 0.1f},
                       {"half", 0.5},
                       {"ok", true},
                       {"none", nullptr},
                       {"params", params},
                       {"name", "Bea"}});
  log_.Emit("listed", ordered_json{{"name", name},
                                   {"count", 3},
                                   {"big", 5000000000ull},
                                   {"below", -2},
                                   {"ratio", 0.1f},
                                   {"half", 0.5},
                                   {"ok", true},
                                   {"none", nullptr},
                                   {"params", params},
                                   {"name", "Bea"}});
  const std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(lines[0], R"({"frame":0,"t":0.0,"event":"listed","name":"Ada","count":3,)"
                      R"("big":5000000000,"below":-2,"ratio":0.10000000149011612,"half":0.5,)"
                      R"("ok":true,"none":null,"params":{"level":2,"tags":["a","b"]}})")
      << "the first of two fields of one name stays";
}

TEST_F(EventLogTest, ListenersReadTheFieldsAsGivenAndNoLineIsBuiltForThem) {
  int clockReads = 0;
  // A separate log with a counting clock: a line needs the frame and time, so a count of zero
  // shows that none was built.
  EventLog log([&] {
    ++clockReads;
    return EventLog::Clock{0, 0.0};
  });
  struct Seen {
    std::string name;
    std::string kind;
    bool countReadsTwo = false;
    bool frameFound = false;
    bool missingFound = false;
  };
  std::vector<Seen> seen;
  const int owner = 0;
  log.AddListener(&owner, [&](const LoggedEvent& event) {
    Seen line;
    line.name = event.name();
    if (const EventValue* kind = event.Find("kind")) line.kind = kind->String();
    const EventValue* count = event.Find("count");
    // Compares the number with its text form, and must work for both ways of passing fields.
    line.countReadsTwo = count && count->Reads("2");
    line.frameFound = event.Find("frame") != nullptr;
    line.missingFound = event.Find("missing") != nullptr;
    seen.push_back(line);
  });
  log.Emit("imposter_died", {{"kind", "hammer"}, {"count", 2}, {"kind", "second"}});
  // The "frame" given here is one of the log's own fields, so the listener must not find it.
  log.Emit("built", ordered_json{{"kind", "json"}, {"count", 2}, {"frame", 9}});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "imposter_died");
  EXPECT_EQ(seen[0].kind, "hammer") << "the first of two fields of one name";
  EXPECT_TRUE(seen[0].countReadsTwo);
  EXPECT_EQ(seen[1].kind, "json");
  EXPECT_TRUE(seen[1].countReadsTwo);
  EXPECT_FALSE(seen[1].frameFound) << "a field the log sets itself is left out";
  EXPECT_FALSE(seen[0].missingFound);
  EXPECT_EQ(clockReads, 0) << "no line was built: no file or observer writes it down";

  log.RemoveListener(&owner);
  // With its only listener removed, this event must leave `seen` at two entries.
  log.Emit("unheard", {{"kind", "none"}});
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EventLogTest, EachLineIsOnDiskBeforeClose) {
  ASSERT_TRUE(log_.Open(file_));
  log_.Emit("first");
  // The log is still open here, so the line must have left its buffer during Emit; otherwise a
  // crash would lose the last events.
  EXPECT_EQ(ReadLines().size(), 1u);
  log_.Emit("second");
  std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ordered_json::parse(lines[1])["event"], "second");
}

TEST_F(EventLogTest, OpenTruncatesAndNothingIsWrittenAfterClose) {
  // The temporary stream closes at the end of this statement, so both old lines are in the file
  // before Open has to discard them.
  std::ofstream(file_) << "old run\nold run\n";
  ASSERT_TRUE(log_.Open(file_));
  log_.Emit("new_run");
  log_.Close();
  // Emitting on a closed log does nothing; it neither fails nor opens the file again.
  log_.Emit("after_close");
  std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(ordered_json::parse(lines[0])["event"], "new_run");
}

TEST_F(EventLogTest, ReservedFieldsAreSkippedWithOneErrorPerEventAndField) {
  LogCapture capture;
  ASSERT_TRUE(log_.Open(file_));
  now_ = {3, 0.5};
  for (int i = 0; i < 3; ++i) {
    // Three of the four fields bear names the log sets itself. Over three rounds that makes nine
    // skipped fields but only three errors, one for each event and field pair. "door" is still
    // written, and the frame and time come from the clock, not from 99 and 9.0.
    log_.Emit("door_opened", {{"frame", 99}, {"door", "A"}, {"event", "x"}, {"t", 9.0}});
  }
  std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], R"({"frame":3,"t":0.5,"event":"door_opened","door":"A"})");
  EXPECT_EQ(capture.Count(LogLevel::Error), 3);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "'door_opened' has a field named 'frame'"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "'door_opened' has a field named 'event'"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "'door_opened' has a field named 't'"));
}

TEST_F(EventLogTest, FieldsThatAreNotAnObjectAreReportedAndLeftOut) {
  LogCapture capture;
  std::vector<ordered_json> seen;
  log_.SetObserver([&](const ordered_json& line) { seen.push_back(line); });
  // An array has no field names to write, so the event still goes out, but with only the log's own
  // three fields.
  log_.Emit("broken", ordered_json::array({1, 2}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].dump(), R"({"frame":0,"t":0.0,"event":"broken"})");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "'broken' has fields that are not an object"));
}

TEST_F(EventLogTest, ObserverSeesEventsWithoutAFile) {
  std::vector<ordered_json> seen;
  log_.SetObserver([&](const ordered_json& line) { seen.push_back(line); });
  now_ = {12, 0.2};
  // No file was opened, so the observer alone is reason enough to build the line.
  log_.Emit("goal_reached", {{"crew", 3}});
  EXPECT_FALSE(log_.IsOpen());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].dump(), R"({"frame":12,"t":0.2,"event":"goal_reached","crew":3})");
}

TEST_F(EventLogTest, InvalidUtf8IsReplacedInsteadOfThrowing) {
  ASSERT_TRUE(log_.Open(file_));
  // The byte 0xff never occurs in valid UTF-8. It comes back as U+FFFD, the replacement character,
  // whose three bytes are EF BF BD; by default the JSON library throws when it writes such a
  // string.
  log_.Emit("named", {{"name", "A\xff"}});
  std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(ordered_json::parse(lines[0])["name"], "A\xEF\xBF\xBD");
}

TEST_F(EventLogTest, OpenFailureNamesTheFile) {
  LogCapture capture;
  // The parent directory does not exist and Open does not create it, so opening fails.
  std::filesystem::path missing = dir_ / "no_such_dir" / "events.jsonl";
  EXPECT_FALSE(log_.Open(missing));
  EXPECT_FALSE(log_.IsOpen());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, missing.string()));
}

TEST_F(EventLogTest, WriteFailureIsReportedOnceAndClosesTheLog) {
  LogCapture capture;
  // On Linux this device opens normally but fails every write as if the disk were full, so the
  // error appears only at the first Emit.
  ASSERT_TRUE(log_.Open("/dev/full"));
  log_.Emit("lost");
  // The first failure has already closed the log, so this event is dropped without a second error.
  log_.Emit("lost_too");
  EXPECT_FALSE(log_.IsOpen());
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "/dev/full"));
}

}  // namespace
}  // namespace engine
