// The development service's collector over loopback: what it refuses, with which status, and
// that a batch is stored whole or not at all.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/services/batch.h"
#include "tools/services/collect_request.h"
#include "tools/services/service_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// {"id": "<prefix>-<i>", ...} for i in [0, count), with event `bad` (if any) replaced by `badEvent`
std::string Batch(const std::string& prefix, int count, int bad = -1,
                  const std::string& badEvent = {}) {
  std::string events;
  for (int i = 0; i < count; ++i) {
    if (i) events += ",";
    // With the default `bad` of -1 no index matches, so every event is good. `badEvent` goes in as
    // raw text, so it can be anything JSON allows, even a string instead of an object.
    events += i == bad ? badEvent
                       : R"({"id": ")" + prefix + "-" + std::to_string(i) +
                             R"(", "source": "analytics", "time": 1700000000000, )"
                             R"("record": {"kind": "event", "name": "play_level", )"
                             R"("params": {"level": 3}}})";
  }
  return R"({"events": [)" + events + "]}";
}

// The ids Batch gives its events, in the same "prefix-i" form, so the two must change together.
// Ids("kept", 2) is kept-0 and kept-1. An event that replaced a good one has an id of its own and
// is not covered.
std::vector<std::string> Ids(const std::string& prefix, int count) {
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) ids.push_back(prefix + "-" + std::to_string(i));
  return ids;
}

// Gives each test its own folder, database file and running service. Tests send batches over HTTP
// and then read the database through a connection of their own, so what was stored is checked
// apart from what the service answered.
class CollectorTest : public ::testing::Test {
 protected:
  CollectorTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-collector-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Clears what an earlier run with the same process id may have left, so that the database
    // starts empty.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Start();
  }
  ~CollectorTest() override {
    // The service goes first, so that its database is not deleted while it runs.
    server_.reset();
    fs::remove_all(folder_);
  }

  // A new service on the same database file
  void Start() {
    // The old service ends before the new one is made, so the two never have the database open
    // together. On the first call there is nothing to end.
    server_.reset();
    tools::services::ServiceOptions options;
    options.configFile = folder_ / "remote.json";
    options.databaseFile = Database();
    // Port 0 lets the system pick a free one, so tests can run side by side. The port may change
    // with a restart, so a client made before Start() may point at the old one.
    options.port = 0;
    server_ = std::make_unique<tools::services::ServiceServer>(options);
    // ASSERT_TRUE returns from the function on failure, which works here because Start() returns
    // void; a constructor could not hold it directly.
    ASSERT_TRUE(server_->Start()) << server_->error();
  }

  fs::path Database() const { return folder_ / "collected.db"; }

  httplib::Client Client() const { return httplib::Client("127.0.0.1", server_->port()); }

  // Uses a new connection for each call. The result is empty when no answer came at all, which is
  // not the same as a refusal with a status.
  httplib::Result Post(const std::string& body) const {
    return Client().Post("/collect", body, "application/json");
  }

  // The stored ids byte for byte; a multiset, so that an id kept twice shows
  std::multiset<std::string> StoredIds() const {
    std::multiset<std::string> ids;
    sqlite3* db = nullptr;
    // A second connection sees only committed rows. Events the service inserted but left in an
    // open transaction do not show here; AnotherWriterGetsIn() is the check for those.
    sqlite3_open(Database().c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT uid FROM events", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
      // Read as a blob with its length, since building the string from a bare pointer would end it
      // at the first NUL. The blob is asked for before its size, the order SQLite advises.
      const auto* text = static_cast<const char*>(sqlite3_column_blob(select, 0));
      ids.emplace(text, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    }
    // The statement must be finalized first: sqlite3_close() refuses to close a connection that
    // still has one.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return ids;
  }

  // logged_at of the row with `uid`, if there is one
  std::optional<int64_t> LoggedAt(const std::string& uid) const {
    sqlite3* db = nullptr;
    sqlite3_open(Database().c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT logged_at FROM events WHERE uid = ?", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, uid.data(), static_cast<int>(uid.size()), SQLITE_TRANSIENT);
    // Stays empty when no row matches, so that a missing row is not mistaken for a stored time of
    // 0.
    std::optional<int64_t> loggedAt;
    if (sqlite3_step(select) == SQLITE_ROW) loggedAt = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return loggedAt;
  }

  // Another writer gets the database at once: the service holds no transaction open
  bool AnotherWriterGetsIn() const {
    sqlite3* db = nullptr;
    sqlite3_open(Database().c_str(), &db);
    // BEGIN IMMEDIATE asks for the write lock now and not at the first write. With no busy timeout
    // set on this connection, it fails at once if another holds the lock.
    const bool in = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // If BEGIN failed there is no transaction to roll back, and the error this gives is ignored.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return in;
  }

  fs::path folder_;
  std::unique_ptr<tools::services::ServiceServer> server_;
};

// Each refused batch has five good events before the bad one; after it, a good batch is stored
// alone, so nothing of a refused one was left waiting for the next commit
TEST_F(CollectorTest, ABatchWithABadEventIsRefusedWith400NamingTheFieldAndNoneOfItIsStored) {
  const std::string good = R"("source": "analytics", "record": {})";
  // The bad event sits at index 5, hence events[5] in each message. 9223372036854775808 is one
  // above the signed maximum but still fits 64 unsigned bits, and is expected to be out of range.
  // -9223372036854775809 is one below the minimum and fits neither kind, and is expected to be no
  // integer, like 1.5.
  const struct {
    std::string event;
    std::string message;
  } cases[] = {
      {R"({"id": "x", "time": "soon", )" + good + "}", "events[5].time: not an integer"},
      {R"({"id": "x", "time": null, )" + good + "}", "events[5].time: not an integer"},
      {R"({"id": "x", "time": true, )" + good + "}", "events[5].time: not an integer"},
      {R"({"id": "x", "time": 1e300, )" + good + "}", "events[5].time: not an integer"},
      {R"({"id": "x", "time": 1.5, )" + good + "}", "events[5].time: not an integer"},
      {R"({"id": "x", "time": -9223372036854775809, )" + good + "}",
       "events[5].time: not an integer"},
      {R"({"id": "x", "time": 9223372036854775808, )" + good + "}",
       "events[5].time: out of the 64-bit range"},
      {R"({"id": "x", "time": 18446744073709551615, )" + good + "}",
       "events[5].time: out of the 64-bit range"},
      {"{" + good + "}", "events[5].id: not a non-empty string"},
      {R"({"id": "", )" + good + "}", "events[5].id: not a non-empty string"},
      {R"({"id": 7, )" + good + "}", "events[5].id: not a non-empty string"},
      {R"({"id": "x", "record": {}})", "events[5].source: not a non-empty string"},
      {R"("an event")", "events[5]: not an object"},
  };
  std::multiset<std::string> stored;
  int round = 0;
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.event);
    // New ids for each round: a good batch that repeated stored ids would add no rows, and the
    // comparison below would prove nothing.
    const std::string prefix = "round" + std::to_string(round++);
    // Events 0 to 4 are good, 5 is the bad one, and 6 and 7 are good again, so neither the events
    // before it nor those after it may be kept.
    const auto answer = Post(Batch(prefix + "-refused", 8, 5, refused.event));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->body, refused.message);
    // Rows left uncommitted would be invisible to StoredIds() but would still hold the write lock,
    // so this is checked before the next batch could commit them.
    EXPECT_TRUE(AnotherWriterGetsIn());
    const auto taken = Post(Batch(prefix + "-good", 3));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);
    for (const std::string& id : Ids(prefix + "-good", 3)) stored.insert(id);
    EXPECT_EQ(StoredIds(), stored);
  }
}

TEST_F(CollectorTest, ABodyOfAnotherShapeIsRefusedWith400SayingWhy) {
  // Bytes are counted from 1. "not json" goes wrong at its second letter, where "null" would need
  // a u. The open array is 12 bytes long, so its missing rest is reported at byte 13, and an empty
  // body at byte 1. 1e400 is well-formed JSON but beyond the largest double, about 1.8e308.
  const struct {
    std::string body;
    std::string message;
  } cases[] = {
      {"not json", "not JSON (at byte 2)"},
      {R"({"events": [)", "not JSON (at byte 13)"},
      {"", "not JSON (at byte 1)"},
      {R"({"events": [{"id": "x", "source": "analytics", "time": 1e400}]})",
       "not JSON (a number beyond the range of a double)"},
      {"[]", R"(expected an object with "events")"},
      {R"({"records": []})", R"(expected an object with "events")"},
      {R"({"events": {}})", "events: not an array"},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.body);
    const auto answer = Post(refused.body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->body, refused.message);
  }
  // The field holds a batch that would be taken as a plain body, so only the form around it can be
  // the reason for the refusal.
  httplib::MultipartFormDataItems form = {{"events", Batch("form", 1), "", "application/json"}};
  const auto answer = Client().Post("/collect", form);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400) << "a form is no batch";
  EXPECT_TRUE(StoredIds().empty());
}

TEST_F(CollectorTest, TheTimeIsStoredWhenItIsAWhole64BitNumber) {
  // Each text brings its own leading comma, so the empty one leaves the field out and the JSON
  // stays valid; a missing time is stored as 0. The two extremes show that the number never passes
  // through a double, which would turn 9223372036854775807 into 9223372036854775808.
  const struct {
    std::string time;
    int64_t loggedAt;
  } cases[] = {
      {R"(, "time": 1700000000123)", 1700000000123},
      {R"(, "time": 0)", 0},
      {R"(, "time": -1)", -1},
      {R"(, "time": 9223372036854775807)", std::numeric_limits<int64_t>::max()},
      {R"(, "time": -9223372036854775808)", std::numeric_limits<int64_t>::min()},
      {"", 0},
  };
  int round = 0;
  for (const auto& taken : cases) {
    SCOPED_TRACE(taken.time);
    const std::string id = "t" + std::to_string(round++);
    const auto answer =
        Post(R"({"events": [{"id": ")" + id + R"(", "source": "analytics")" + taken.time + "}]}");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(LoggedAt(id), taken.loggedAt);
  }
}

// Arrays in the record, the record being the batch's fourth level
std::string NestedBatch(int depth) {
  // The outer object, the events array and the event take three levels, so a depth of 10000 puts
  // 9997 arrays in the record. The depth must be at least 4: at 3 the record would have no value,
  // and below that the negative count would become a huge size.
  const int inRecord = depth - 3;
  return R"({"events": [{"id": "deep", "source": "analytics", "record": )" +
         std::string(inRecord, '[') + std::string(inRecord, ']') + "}]}";
}

TEST_F(CollectorTest, NestingDeeperThanTheLimitIsRefusedWith400NamingItAndTheServiceGoesOn) {
  const std::string refusal = "arrays and objects nested deeper than " +
                              std::to_string(tools::services::kMaxNesting) + " levels";
  // From far too deep down to one level too many. The same service answers each one and then takes
  // the batch at the limit, so a parser that ran out of stack would show.
  for (const int depth : {100000, 10000, tools::services::kMaxNesting + 1}) {
    SCOPED_TRACE(depth);
    const auto answer = Post(NestedBatch(depth));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->body, refusal);
  }
  // Checked before the accepted batch is sent, because all of them use the id "deep".
  EXPECT_TRUE(StoredIds().empty());
  const auto answer = Post(NestedBatch(tools::services::kMaxNesting));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(StoredIds(), std::multiset<std::string>{"deep"});
}

// A good batch of one event padded with spaces to `size` bytes
std::string BatchOfSize(const std::string& prefix, size_t size) {
  std::string body = Batch(prefix, 1);
  // JSON allows spaces after the value, so the body stays valid at any size. `size` must not be
  // below the batch's own length, or its end is cut off.
  body.resize(size, ' ');
  return body;
}

TEST_F(CollectorTest, ABodyOverTheLimitIsRefusedWith413HoweverItIsSent) {
  const std::string refusal = "the body is larger than the limit of " +
                              std::to_string(tools::services::kMaxBodyBytes) + " bytes";
  // The three ways differ in what the service can know beforehand: the full length, nothing until
  // the chunks add up, or only a compressed length. The padding shrinks under gzip, so the limit
  // has to count the unpacked bytes.
  const struct {
    const char* how;
    std::function<httplib::Result(httplib::Client&, const std::string&)> post;
  } ways[] = {
      {"length",
       [](httplib::Client& client, const std::string& body) {
         return client.Post("/collect", body, "application/json");
       }},
      {"chunks",
       [](httplib::Client& client, const std::string& body) {
         return client.Post(
             "/collect",
             [&body](size_t offset, httplib::DataSink& sink) {
               // Pieces of 64 KiB, the last one whatever remains. Without done() after that piece
               // the client would go on asking for more.
               const size_t size = std::min<size_t>(64 * 1024, body.size() - offset);
               sink.write(body.data() + offset, size);
               if (offset + size == body.size()) sink.done();
               return true;
             },
             "application/json");
       }},
      {"gzip",
       [](httplib::Client& client, const std::string& body) {
         client.set_compress(true);
         return client.Post("/collect", body, "application/json");
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // A new client for each way, since set_compress() stays in force on the client it is called
    // on.
    httplib::Client client = Client();
    const auto refused = way.post(client, BatchOfSize(way.how, tools::services::kMaxBodyBytes + 1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
    EXPECT_EQ(refused->body, refusal);
    // The refused body and the one at the limit carry the same id, so this must be checked before
    // the second is sent.
    EXPECT_EQ(StoredIds().count(std::string(way.how) + "-0"), 0u);
    const auto taken = way.post(client, BatchOfSize(way.how, tools::services::kMaxBodyBytes));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200) << "the limit itself is taken";
  }
  EXPECT_EQ(StoredIds(), (std::multiset<std::string>{"length-0", "chunks-0", "gzip-0"}));
}

TEST_F(CollectorTest, IdsAreStoredByteForByteSoIdsThatDifferAfterANulStayApart) {
  const auto answer =
      Post(R"({"events": [{"id": "a\u0000b", "source": "analytics"}, )"
           R"({"id": "a\u0000c", "source": "analytics"}, {"id": "a", "source": "analytics"}]})");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, R"({"stored":3})");
  using namespace std::string_literals;
  // The s suffix keeps the whole literal; without it each string would end at its NUL.
  EXPECT_EQ(StoredIds(), (std::multiset<std::string>{"a\0b"s, "a\0c"s, "a"s}));
}

TEST_F(CollectorTest, AnIdIsStoredOnceAcrossARestartOfTheService) {
  ASSERT_EQ(Post(Batch("kept", 2))->body, R"({"stored":2})");
  Start();
  // kept-0 and kept-1 are already in the file and only kept-2 is new, so the count is 1. The
  // restarted service can know the first two only from the database.
  EXPECT_EQ(Post(Batch("kept", 3))->body, R"({"stored":1})");
  EXPECT_EQ(StoredIds(), (std::multiset<std::string>{"kept-0", "kept-1", "kept-2"}));
}

// The database refuses the third event of the batch: the two before it go too, and the game,
// not told 2xx, sends the batch again
TEST_F(CollectorTest, ABatchTheDatabaseFailsToStoreIsAnswered500AndNoneOfItIsKept) {
  sqlite3* db = nullptr;
  sqlite3_open(Database().c_str(), &db);
  // The trigger is saved in the database file, so it also acts on the service's connection. ABORT
  // undoes just the failing insert and leaves the transaction open, so failed-0 and failed-1
  // vanish only if the service rolls back.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON events WHEN NEW.uid = 'failed-2' "
                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const auto answer = Post(Batch("failed", 4));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 500);
  EXPECT_NE(answer->body.find("refused by the test"), std::string::npos) << answer->body;
  EXPECT_TRUE(StoredIds().empty());
  EXPECT_TRUE(AnotherWriterGetsIn());
}

// Clients at once, one batch in ten refused (its sixth event bad): every batch answered 2xx is
// stored whole and nothing of a refused one is. A batch whose answer was lost on the way (a
// loopback busy with other tests may drop a connection) is stored whole or not at all.
TEST_F(CollectorTest, UnderLoadAcknowledgedBatchesAreStoredWholeAndRefusedOnesNotAtAll) {
  constexpr int kClients = 16;
  constexpr int kEvents = 10;
  const std::string badEvents[] = {
      R"({"id": "bad", "source": "analytics", "time": "soon"})",
      R"({"id": "bad", "source": "analytics", "time": null})",
      R"({"id": "bad", "source": "analytics", "time": 1e300})",
  };
  struct Sent {
    std::string prefix;
    bool bad = false;
    // 0 when no answer came
    int status = 0;
  };
  // Sized before the threads start and never resized, so each client appends to its own list
  // without a lock.
  std::vector<std::vector<Sent>> sent(kClients);
  const auto until = std::chrono::steady_clock::now() + 2s;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    // `c` is copied because the loop goes on changing it. The rest is taken by reference and
    // outlives the threads, which are joined below.
    clients.emplace_back([&, c] {
      httplib::Client client = Client();
      client.set_keep_alive(true);
      // The test for n == 0 lets each client send at least one batch, even if its thread starts
      // after the time is up.
      for (int n = 0; n == 0 || std::chrono::steady_clock::now() < until; ++n) {
        // Clients 0 and 10 begin with a bad batch and the others with a good one; client 3 sends
        // its first bad one at n = 7. Both kinds are thus sent even if each client manages only
        // one.
        Sent batch{"c" + std::to_string(c) + "-b" + std::to_string(n), (c + n) % 10 == 0};
        const auto answer =
            client.Post("/collect",
                        batch.bad ? Batch(batch.prefix, kEvents, 5, badEvents[n % 3])
                                  : Batch(batch.prefix, kEvents),
                        "application/json");
        if (answer) batch.status = answer->status;
        sent[c].push_back(std::move(batch));
      }
    });
  }
  for (std::thread& client : clients) client.join();
  const std::multiset<std::string> stored = StoredIds();
  size_t accounted = 0;
  int acknowledged = 0;
  int refused = 0;
  for (const auto& batches : sent) {
    for (const Sent& batch : batches) {
      SCOPED_TRACE(batch.prefix);
      size_t kept = 0;
      // Counts copies, so an id stored twice would raise `kept` above the 10 events and fail the
      // checks below.
      for (const std::string& id : Ids(batch.prefix, kEvents)) kept += stored.count(id);
      accounted += kept;
      if (batch.status == 0) {
        EXPECT_TRUE(kept == 0 || (!batch.bad && kept == kEvents)) << kept;
      } else if (batch.bad) {
        EXPECT_EQ(batch.status, 400);
        EXPECT_EQ(kept, 0u);
        ++refused;
      } else {
        EXPECT_EQ(batch.status, 200);
        EXPECT_EQ(kept, size_t{kEvents});
        ++acknowledged;
      }
    }
  }
  // The bad events share the id "bad", which belongs to no batch's ids. If one were stored, it
  // would show only here, as a row more than was accounted for.
  EXPECT_EQ(stored.size(), accounted) << "rows of no batch sent";
  EXPECT_GT(acknowledged, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
