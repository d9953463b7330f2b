// The queue's file under trouble: damaged or foreign, locked by another program, unwritable,
// refusing a removal, and the queue in memory under load. Whatever the trouble, a record is
// stored once it passes and sent once, or the log says truthfully what was not stored.
#include "sdk/event_queue/event_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/base/log.h"
#include "sdk/event_queue/event_queue.h"
#include "sdk/event_queue_fixture.h"
#include "support/loopback_server.h"
#include "tools/services/collect_request.h"
#include "tools/services/collected_events.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sdk::event_queue::EventQueue;
using sdk::event_queue::EventQueueOptions;
using sdk::event_queue::EventStore;

class EventStoreTest : public sdk_tests::EventQueueFixture {
 protected:
  void Push(EventQueue& queue, const std::string& name) {
    queue.Push("analytics", {{"kind", "event"}, {"name", name}});
  }
  // The file an earlier run left, with a record in it
  void QueueOfAnEarlierRun() {
    EventQueue queue(Options(""), main_.Post());
    Push(queue, "earlier");
  }
};

// While it lives, no file of the process may grow past `bytes`: a full disk for the queue
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // A write past the limit fails instead of ending the process
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_;
};

// Whatever lies where the queue's file should be, the damaged file is moved aside once, with
// one line saying so, and the queue stores records again in this run and the next
TEST_F(EventStoreTest, ADamagedOrForeignFileIsMovedAsideAndANewQueueStarted) {
  const fs::path aside = File().string() + std::string(EventStore::kDamagedSuffix);
  struct Damage {
    const char* name;
    std::function<void()> make;
  };
  const Damage damages[] = {
      {"random bytes",
       [&] {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         std::ofstream(File(), std::ios::binary) << bytes;
       }},
      {"a file cut short",
       [&] {
         {
           EventQueue queue(Options(""), main_.Post());
           for (int i = 0; i < 300; ++i) Push(queue, "event_" + std::to_string(i));
         }
         fs::resize_file(File(), fs::file_size(File()) / 2);
       }},
      {"a folder", [&] { fs::create_directories(File() / "inside"); }},
      {"a table of another layout under the queue's name",
       [&] {
         Run("CREATE TABLE queued_events (name TEXT); INSERT INTO queued_events VALUES ('x')");
       }},
      {"a trigger of another program on the queue's table",
       [&] {
         QueueOfAnEarlierRun();
         Run("CREATE TRIGGER refuse BEFORE INSERT ON queued_events BEGIN "
             "SELECT RAISE(ABORT, 'no'); END");
       }},
      {"a schema format of a later SQLite",
       [&] {
         QueueOfAnEarlierRun();
         // The last byte of the schema format number, 4 at most today
         std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(47);
         file.put(5);
       }},
      {"the ids used up",
       [&] {
         QueueOfAnEarlierRun();
         Run("UPDATE sqlite_sequence SET seq = 9223372036854775807");
       }},
      {"the id counter of another layout",
       [&] {
         QueueOfAnEarlierRun();
         Run("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
             "'CREATE TABLE sqlite_sequence(label,seq)' WHERE name = 'sqlite_sequence'");
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    for (const fs::path& old : {File(), aside}) fs::remove_all(old);
    damage.make();
    main_.Drain();
    engine::LogCapture log;
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      EventQueue queue(Options(""), main_.Post());
      for (int i = 0; i < 3; ++i) Push(queue, "after_" + std::to_string(i));
      EXPECT_EQ(queue.StoredCount(), 3 * (run + 1));
    }
    main_.Drain();
    EXPECT_EQ(Warnings(log, "is damaged"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(fs::exists(aside)) << "the damaged file is kept";
  }
}

// Another program holds the file locked: the records pushed meanwhile wait in memory, and the
// log says once that the file fails, in the words of whichever meets the lock first, a push or
// the uploader looking for a batch; once the lock goes they are stored and sent, and if it
// outlasts the run the log says they are lost
TEST_F(EventStoreTest, RecordsPushedWhileAnotherProgramLocksTheFileWaitForItOrAreReportedLost) {
  struct Case {
    const char* name;
    bool uploaderFirst;
    bool released;
    const char* failing;
  };
  const Case cases[] = {
      {"a push meets the lock, released during the run", false, true,
       "cannot store records (database is locked); 1 wait in memory"},
      {"a push meets the lock, held past the quit", false, false,
       "cannot store records (database is locked); 1 wait in memory"},
      {"the uploader meets the lock, released during the run", true, true,
       "cannot be read (database is locked)"},
      {"the uploader meets the lock, held past the quit", true, false,
       "cannot be read (database is locked)"},
  };
  const std::string url = StartCollector();
  // The file of an earlier run
  { EventQueue earlier(Options(""), main_.Post()); }
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    main_.Drain();
    const size_t collected = Collected().size();
    engine::LogCapture log;
    sqlite3* locker = nullptr;
    sqlite3_open(File().c_str(), &locker);
    ASSERT_TRUE(Run(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"));
    {
      // The uploader sleeps until a push or a source let out wakes it: a push that finds it
      // asleep meets the lock on the game thread
      EventQueue queue(Options(url), main_.Post());
      if (row.uploaderFirst) {
        // As the analytics client does when it starts; the read's line is the first posted
        queue.SetSourceHeld("analytics", false);
        ASSERT_TRUE(main_.WaitUntilPosted(1));
      }
      for (int i = 0; i < 13; ++i) Push(queue, "locked_" + std::to_string(i));
      if (row.released) {
        Run(locker, "COMMIT");
        sqlite3_close(locker);
        locker = nullptr;
        ASSERT_TRUE(queue.WaitUntilEmpty(5s));
      }
    }
    sqlite3_close(locker);
    main_.Drain();
    EXPECT_EQ(Warnings(log, row.failing), 1);
    EXPECT_EQ(Warnings(log, "cannot"), 1) << "one line for the whole time the file failed";
    EXPECT_EQ(Warnings(log, "works again"), row.released ? 1 : 0);
    EXPECT_EQ(Warnings(log, "could not store the last 13 records of this run"),
              row.released ? 0 : 1);
    EXPECT_EQ(Collected().size(), collected + (row.released ? 13 : 0));
  }
}

// A full disk fails the commit; the records wait in memory and are stored once there is room,
// the file as usable as before
TEST_F(EventStoreTest, RecordsPushedWhileTheDiskIsFullAreStoredWhenThereIsRoom) {
  engine::LogCapture log;
  {
    EventQueue queue(Options(""), main_.Post());
    Push(queue, "before");
    {
      FileSizeLimit full(1024);
      for (int i = 0; i < 4; ++i) Push(queue, "full_" + std::to_string(i));
    }
    Push(queue, "after");
    ASSERT_TRUE(main_.DrainUntil([&] { return queue.StoredCount() == 6; }));
  }
  // The uploader stored the records that waited and says so just after the commit: the lines
  // are all posted only once it has ended with the queue
  main_.Drain();
  EXPECT_EQ(Warnings(log, "cannot store records"), 1);
  EXPECT_EQ(Warnings(log, "works again"), 1);
}

// The file will not let the records the collector took go for a while: the batch stays, the
// log says why (not that the collector is unreachable), and once the file lets go the batch is
// sent again, kept once by the collector, and removed
TEST_F(EventStoreTest, RecordsTheFileWillNotRemoveAreSentAgainAndRemovedWhenItLetsGo) {
  struct Cause {
    const char* name;
    const char* start;
    const char* end;
  };
  const Cause causes[] = {
      {"another program writes to the file", "BEGIN EXCLUSIVE", "COMMIT"},
      {"one record may not be deleted",
       "CREATE TRIGGER kept BEFORE DELETE ON queued_events WHEN old.record LIKE '%held_back%' "
       "BEGIN SELECT RAISE(ABORT, 'kept'); END",
       "DROP TRIGGER kept"},
  };
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.name);
    const std::string collected = std::string(cause.name) + ".db";
    fs::remove_all(File());
    test_support::LoopbackServer collector;
    tools::services::CollectedEvents store(folder_ / collected);
    int calls = 0;
    sqlite3* other = nullptr;
    collector.server().Post("/collect", [&](const httplib::Request& request, httplib::Response&) {
      if (++calls == 1) {
        sqlite3_open(File().c_str(), &other);
        Run(other, cause.start);
      } else if (calls == 2) {
        Run(other, cause.end);
        sqlite3_close(other);
        other = nullptr;
      }
      tools::services::AnswerCollect(store, request.body);
    });
    collector.Start();
    engine::LogCapture log;
    {
      EventQueue queue(Options(collector.Url("/collect")), main_.Post());
      // Held, so that all go in one batch
      queue.SetSourceHeld("analytics", true);
      for (const char* name : {"first", "second", "held_back"}) Push(queue, name);
      queue.SetSourceHeld("analytics", false);
      ASSERT_TRUE(queue.WaitUntilEmpty(5s));
      EXPECT_EQ(queue.StoredCount(), 0);
    }
    sqlite3_close(other);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Collected(collected),
              (std::vector<std::string>{"analytics/event/first", "analytics/event/second",
                                        "analytics/event/held_back"}));
    main_.Drain();
    EXPECT_EQ(Warnings(log, "cannot remove the records the collector took"), 1);
    EXPECT_EQ(Warnings(log, "works again"), 1);
    EXPECT_EQ(Warnings(log, "collector at"), 0) << "the collector took every batch";
  }
}

// With no data folder the queue lives in memory: under a burst of records with the uploader
// sending at the same time nothing is lost, and it is empty only once all reached the collector
TEST_F(EventStoreTest, AQueueInMemoryUnderLoadLosesNothingAndIsEmptyOnlyWhenAllAreSent) {
  const std::string url = StartCollector();
  engine::LogCapture log;
  EventQueueOptions options = Options(url);
  options.file.clear();
  constexpr int kRecords = 5000;
  {
    EventQueue queue(options, main_.Post());
    for (int i = 0; i < kRecords; ++i) Push(queue, "burst_" + std::to_string(i));
    ASSERT_TRUE(queue.WaitUntilEmpty(30s));
    EXPECT_EQ(queue.StoredCount(), 0);
    EXPECT_EQ(Collected().size(), static_cast<size_t>(kRecords));
  }
  main_.Drain();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
