/*
 * Exercises the remote config client against a loopback HTTP service, local files and a pipe, and
 * calls the document and value parsers directly. A fetch starts with FetchAsync and ends in a
 * completion that is posted to a queue, which the test drains on its own thread. A fetched
 * document stays apart from the readable values until ActivateFetched, so reads give the defaults
 * up to then. Service handlers run on other threads, so the flags they wait on are atomic, and
 * routes are added before the service starts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/base/log.h"
#include "sdk/remote_config/config_document.h"
#include "sdk/remote_config/remote_config.h"
#include "support/fifo.h"
#include "support/loopback_server.h"
#include "support/main_thread_queue.h"

namespace {

using namespace sdk::remote_config;
using namespace std::chrono_literals;

// Short enough that a hanging service costs the test little
constexpr auto kTimeout = 300ms;

// Members are destroyed in reverse order, so the service goes first, while the flag and the queue
// that running work may still use are alive.
class RemoteConfigClientTest : public ::testing::Test {
 protected:
  // The defaults are given as text and converted on reading: "3" reads as the integer 3 and
  // "false" as a boolean. Tests that expect 3 for 'lives' rely on this set. The caller owns the
  // client and may end it before the fixture goes.
  std::unique_ptr<RemoteConfig> Client(const std::string& url) {
    RemoteConfigOptions options;
    options.url = url;
    options.timeout = kTimeout;
    auto client = std::make_unique<RemoteConfig>(options, queue_.Post());
    client->SetDefaults({{"lives", "3"}, {"title", "Crew"}, {"sale", "false"}});
    return client;
  }

  // Fetches and waits for the completion on this thread
  TaskState Fetch(RemoteConfig& client, std::chrono::seconds cacheExpiration = 0s) {
    std::optional<TaskState> state;
    // The completion writes into a local of this call, so the drain below has to see it before the
    // function returns.
    client.FetchAsync(cacheExpiration, [&](TaskState s) { state = s; });
    EXPECT_TRUE(queue_.DrainUntil([&] { return state.has_value(); }));
    // If no completion came, the expectation above has already failed the test, and Cancelled
    // merely gives the caller a value.
    return state.value_or(TaskState::Cancelled);
  }

  // Declared first so that it is destroyed last: clients hold the poster made from it.
  test_support::MainThreadQueue queue_;
  // Before the service: a handler still running when the test ends reads it
  std::atomic<bool> stopHanging_{false};
  test_support::LoopbackServer service_;
};

TEST_F(RemoteConfigClientTest, TheDependencyCheckNeedsAServiceAddress) {
  // Neither a service on port 1 nor the file is set up here, so Available says that the address is
  // usable in form, not that anything answers there. An empty address counts as missing; an
  // unsupported scheme or an absent host counts as invalid.
  const struct {
    std::string url;
    DependencyStatus status;
  } cases[] = {{"", DependencyStatus::UnavailableMissing},
               {"ftp://example/config", DependencyStatus::UnavailableInvalid},
               {"http://", DependencyStatus::UnavailableInvalid},
               {"http://127.0.0.1:1/config", DependencyStatus::Available},
               {"file:///tmp/config.json", DependencyStatus::Available}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto client = Client(c.url);
    std::optional<DependencyStatus> status;
    client->CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    EXPECT_FALSE(status) << "delivered through the main-thread queue, not at once";
    queue_.Drain();
    EXPECT_EQ(status, c.status);
  }
  EXPECT_EQ(ToString(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

TEST_F(RemoteConfigClientTest, AFetchedDocumentIsReadAfterActivation) {
  // The entries come as a string, a boolean and a number, to show that each can be read through
  // the typed getters.
  service_.server().Get("/config", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"entries": {"lives": "5", "sale": true, "extra": 7}})",
                         "application/json");
  });
  service_.Start();
  auto client = Client(service_.Url("/config"));
  EXPECT_EQ(client->Info().LastFetchStatus, FetchStatus::Failure) << "no fetch yet";
  ASSERT_EQ(Fetch(*client), TaskState::Completed);
  EXPECT_EQ(client->Info().LastFetchStatus, FetchStatus::Success);
  EXPECT_GT(client->Info().FetchTime.time_since_epoch().count(), 0);
  // The fetch has already brought "5", but reading must not change under the game until it
  // activates the document.
  EXPECT_EQ(client->GetValue("lives").LongValue(), 3) << "the default until activation";
  EXPECT_TRUE(client->ActivateFetched());
  EXPECT_FALSE(client->ActivateFetched()) << "nothing new the second time";
  EXPECT_EQ(client->GetValue("lives").LongValue(), 5);
  EXPECT_EQ(client->GetValue("lives").Source(), ValueSource::RemoteValue);
  EXPECT_TRUE(client->GetValue("sale").BooleanValue());
  EXPECT_EQ(client->GetValue("extra").StringValue(), "7");
  // The last four checks walk the fallback order: 'title' is not in the document and comes from
  // the defaults, while 'unknown' is in neither and reads as a static zero.
  EXPECT_EQ(client->GetValue("title").StringValue(), "Crew");
  EXPECT_EQ(client->GetValue("title").Source(), ValueSource::DefaultValue);
  EXPECT_EQ(client->GetValue("unknown").Source(), ValueSource::StaticValue);
  EXPECT_EQ(client->GetValue("unknown").LongValue(), 0);
}

// Every way the service can let the game down ends the fetch as faulted within the timeout,
// with one warning naming the cause; the defaults stay readable
TEST_F(RemoteConfigClientTest, EveryServiceFaultEndsTheFetchAsAnErrorAndKeepsTheDefaults) {
  service_.server().Get(
      "/500", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  service_.server().Get("/garbage", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html>not json", "text/html");
  });
  service_.server().Get("/shape", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"(["lives", 5])", "application/json");
  });
  service_.server().Get("/hang", [&](const httplib::Request&, httplib::Response& response) {
    // Holds the answer for up to 100 x 20 ms = 2 s, far past the 300 ms timeout, yet ends by
    // itself if the flag is never set.
    for (int i = 0; i < 100 && !stopHanging_; ++i) std::this_thread::sleep_for(20ms);
    response.set_content(R"({"entries": {}})", "application/json");
  });
  // A whole document one byte at a time: every byte comes well within the timeout, the whole
  // answer takes many times as long
  service_.server().Get("/trickle", [&](const httplib::Request&, httplib::Response& response) {
    // These 27 bytes at 100 ms each take about 2.7 s. A timeout that restarts with each byte would
    // never fire, so the limit has to cover the whole answer.
    const std::string document = R"({"entries": {"lives": "9"}})";
    // The provider runs after this handler has returned, so it keeps its own copy of the document.
    response.set_content_provider(document.size(), "application/json",
                                  [this, document](size_t offset, size_t, httplib::DataSink& sink) {
                                    std::this_thread::sleep_for(kTimeout / 3);
                                    // One byte is sent per call and the next call comes with the
                                    // offset moved on; returning false ends the transfer.
                                    return !stopHanging_ && sink.write(document.data() + offset, 1);
                                  });
  });
  // A stream without end, and a valid document far larger than any the game uses
  service_.server().Get("/endless", [&](const httplib::Request&, httplib::Response& response) {
    // A chunked answer declares no length, so its size shows only by counting what arrives. At 64
    // KiB a chunk, 16 chunks fill the 1048576 bytes and the next one passes the limit.
    response.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
      const std::string chunk(64 * 1024, ' ');
      return !stopHanging_ && sink.write(chunk.data(), chunk.size());
    });
  });
  service_.server().Get("/huge", [](const httplib::Request&, httplib::Response& response) {
    // Valid JSON with a usable 'lives', so size is the sole reason to refuse it. If it were
    // accepted, 'lives' could be activated as 5 and the checks for the default would fail.
    response.set_content(R"({"entries": {"lives": "5", "padding": ")" +
                             std::string(2 * RemoteConfig::kMaxDocumentBytes, 'x') + "\"}}",
                         "application/json");
  });
  service_.Start();
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("crew-escape-remote-faults-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto hugeFile = folder / "huge.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before a fetch reads it.
  std::ofstream(hugeFile) << R"({"entries": {"lives": "5", "padding": ")"
                          << std::string(2 * RemoteConfig::kMaxDocumentBytes, 'x') << "\"}}";
  // Opening a pipe for reading normally blocks until a writer opens the other end. The check of
  // Rescued() after the loop shows that the fetch turned the pipe down without needing one.
  test_support::Fifo pipe(folder / "pipe", test_support::Fifo::Rescue::Writer);
  // Each cause is a fragment looked for in the warning. The fragments spell out 300 ms and 1048576
  // bytes, so a change to the timeout or the size limit has to be made here too. /dev/zero and the
  // pipe must be refused by their kind, since the first has no end and the second may never
  // deliver.
  const struct {
    std::string url;
    std::string cause;
  } cases[] = {
      {test_support::ClosedPortUrl("/config"), "failed: Connection"},
      {service_.Url("/500"), "HTTP 500"},
      {service_.Url("/garbage"), "not JSON"},
      {service_.Url("/shape"), "no \"entries\" object"},
      {service_.Url("/hang"), "failed: no whole answer within 300 ms"},
      {service_.Url("/trickle"), "failed: no whole answer within 300 ms"},
      {"file:///nonexistent/remote.json", "cannot be read"},
      {service_.Url("/endless"), "larger than the 1048576 bytes allowed"},
      {service_.Url("/huge"), "larger than the 1048576 bytes allowed"},
      {"file://" + hugeFile.string(), "more than the 1048576 allowed"},
      {"file:///dev/zero", "not a regular file"},
      {"file://" + pipe.path().string(), "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A new capture for each case, opened before the client exists, keeps the count of one warning
    // to this case.
    engine::LogCapture log;
    auto client = Client(c.url);
    EXPECT_EQ(Fetch(*client), TaskState::Faulted);
    EXPECT_EQ(client->Info().LastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(client->Info().LastFetchFailureReason, FetchFailureReason::Error);
    // A failed fetch leaves nothing to activate.
    EXPECT_FALSE(client->ActivateFetched());
    EXPECT_EQ(client->GetValue("lives").LongValue(), 3);
    // Asserted rather than expected, because front() below must not be called on an empty list.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_NE(log.Entries().front().message.find(c.cause), std::string::npos)
        << log.Entries().front().message;
  }
  EXPECT_FALSE(pipe.Rescued()) << "the fetch waited for a writer";
  // Lets handlers that are still waiting or sending finish now instead of running on while the
  // service is shut down.
  stopHanging_ = true;
  std::filesystem::remove_all(folder);
}

TEST_F(RemoteConfigClientTest, AFetchedValueOfTheWrongTypeFallsBackToTheDefaultWithOneWarning) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("crew-escape-remote-" + std::to_string(::getpid()) + ".json");
  // 'lives' and 'sale' hold text that does not convert to the type asked for; 'title' is a number,
  // which is still readable as text.
  std::ofstream(file) << R"({"entries": {"lives": "many", "sale": "maybe", "title": 12}})";
  auto client = Client("file://" + file.string());
  ASSERT_EQ(Fetch(*client), TaskState::Completed);
  client->ActivateFetched();
  // Capturing starts after activation, so the two warnings come from reading: one for 'lives',
  // though it is read twice, and one for 'sale'. 'title' adds none.
  engine::LogCapture log;
  EXPECT_EQ(client->GetValue("lives").LongValue(), 3);
  EXPECT_EQ(client->GetValue("lives").LongValue(), 3);
  EXPECT_FALSE(client->GetValue("sale").BooleanValue());
  EXPECT_EQ(client->GetValue("title").StringValue(), "12");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2) << "one per key, however often it is read";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "the fetched value of 'lives' is not an integer: 'many'"));
  std::filesystem::remove(file);
}

TEST_F(RemoteConfigClientTest, TheServiceAskingToWaitAndRepeatedFetchesAreThrottled) {
  int requests = 0;
  service_.server().Get("/config", [&](const httplib::Request&, httplib::Response& response) {
    ++requests;
    response.set_content(R"({"entries": {"lives": "4"}})", "application/json");
  });
  service_.server().Get("/busy", [](const httplib::Request&, httplib::Response& response) {
    response.status = 429;
    response.set_header("Retry-After", "120");
  });
  service_.Start();

  auto busy = Client(service_.Url("/busy"));
  // Taken before the fetch, so the throttle should end at least 120 s after it; the check allows
  // one second less.
  const auto before = std::chrono::system_clock::now();
  EXPECT_EQ(Fetch(*busy), TaskState::Faulted);
  EXPECT_EQ(busy->Info().LastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_GE(busy->Info().ThrottledEndTime, before + 119s);

  // Built by hand because Client() leaves the number of fetches per window at its default. With
  // two allowed, the third fetch must fail. Fetch() passes a cache expiration of zero, so the
  // cache does not answer in place of the service.
  RemoteConfigOptions options;
  options.url = service_.Url("/config");
  options.timeout = kTimeout;
  options.fetchesPerWindow = 2;
  RemoteConfig client(options, queue_.Post());
  EXPECT_EQ(Fetch(client), TaskState::Completed);
  EXPECT_EQ(Fetch(client), TaskState::Completed);
  EXPECT_EQ(Fetch(client), TaskState::Faulted);
  EXPECT_EQ(client.Info().LastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(requests, 2) << "a throttled fetch does not reach the service";
  // The window is still used up at this point, so the third request reaches the service because of
  // the setting, not because time has passed.
  client.SetConfigSettings({.IsDeveloperMode = true});
  EXPECT_EQ(Fetch(client), TaskState::Completed) << "developer mode lifts the throttle";
  EXPECT_EQ(requests, 3);
}

// The end of the throttle is the time now plus what the service asks: a wait past any clock is
// held to a day, and one before now to none
TEST_F(RemoteConfigClientTest, AServiceAskingToWaitBeyondADayIsWaitedForADay) {
  // The first value is the largest signed 64-bit number, so adding it to the present time would
  // overflow. The second does not fit in 64 bits at all, and must still count as a very long wait
  // rather than as unreadable.
  const struct {
    const char* retryAfter;
    std::chrono::seconds wait;
  } cases[] = {
      {"9223372036854775807", RemoteConfig::kMaxRetryAfter},
      {"99999999999999999999999", RemoteConfig::kMaxRetryAfter},
      {"-30", 0s},
  };
  for (const auto& c : cases) {
    // The header value doubles as the path, which gives each case its own route. The captured
    // reference is to the array element, so it stays valid after the loop.
    service_.server().Get(std::string("/") + c.retryAfter,
                          [&c](const httplib::Request&, httplib::Response& response) {
                            response.status = 429;
                            response.set_header("Retry-After", c.retryAfter);
                          });
  }
  service_.Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retryAfter);
    auto client = Client(service_.Url(std::string("/") + c.retryAfter));
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(Fetch(*client), TaskState::Faulted);
    const auto after = std::chrono::system_clock::now();
    EXPECT_EQ(client->Info().LastFetchFailureReason, FetchFailureReason::Throttled);
    // The client reads the clock somewhere between 'before' and 'after', so the end must lie
    // between those two plus the wait, with no tolerance needed. For "-30" that means about now,
    // not 30 s ago.
    EXPECT_GE(client->Info().ThrottledEndTime, before + c.wait);
    EXPECT_LE(client->Info().ThrottledEndTime, after + c.wait);
  }
}

TEST_F(RemoteConfigClientTest, AFreshCacheAnswersWithoutTheServiceAndASecondFetchIsCancelled) {
  int requests = 0;
  service_.server().Get("/config", [&](const httplib::Request&, httplib::Response& response) {
    ++requests;
    response.set_content(R"({"entries": {"lives": "4"}})", "application/json");
  });
  service_.Start();
  auto client = Client(service_.Url("/config"));
  ASSERT_EQ(Fetch(*client), TaskState::Completed);
  // The document just fetched is younger than 3600 s, so this completes from the cache and the
  // request count stays at one.
  EXPECT_EQ(Fetch(*client, 3600s), TaskState::Completed);
  EXPECT_EQ(requests, 1);

  std::optional<TaskState> first;
  std::optional<TaskState> second;
  // An expiration of zero goes past the cache, which leaves a download pending when the second
  // call comes. That call is cancelled on its own and does not disturb the first.
  client->FetchAsync(0s, [&](TaskState s) { first = s; });
  EXPECT_EQ(client->Info().LastFetchStatus, FetchStatus::Pending);
  client->FetchAsync(0s, [&](TaskState s) { second = s; });
  ASSERT_TRUE(queue_.DrainUntil([&] { return first && second; }));
  EXPECT_EQ(second, TaskState::Cancelled);
  EXPECT_EQ(first, TaskState::Completed);
}

TEST_F(RemoteConfigClientTest, NoCompletionArrivesAfterTheClientIsGone) {
  std::atomic<bool> release{false};
  service_.server().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
    while (!release) std::this_thread::sleep_for(5ms);
    response.set_content(R"({"entries": {}})", "application/json");
  });
  service_.Start();
  // A plain bool is enough, because completions run on this thread while the queue is drained.
  bool called = false;
  {
    auto client = Client(service_.Url("/slow"));
    client->FetchAsync(0s, [&](TaskState) { called = true; });
    // Released just before the client is destroyed, so the answer may arrive on either side of its
    // end.
    release = true;
  }
  // The handler reads `release` until it has answered
  service_.Stop();
  // Runs whatever was posted before the client went; a completion still in the queue must not call
  // back.
  queue_.Drain();
  EXPECT_FALSE(called);
}

// A quit must not wait for a service: the client goes at once and its download ends on its own
TEST_F(RemoteConfigClientTest, AClientGoesWithoutWaitingForItsDownload) {
  std::atomic<bool> asked{false};
  std::atomic<bool> gone{false};
  std::atomic<bool> released{false};
  service_.server().Get("/stuck", [&](const httplib::Request&, httplib::Response& response) {
    asked = true;
    while (!released) std::this_thread::sleep_for(5ms);
    response.set_content(R"({"entries": {}})", "application/json");
  });
  service_.Start();
  // Frees the service after a while if the client's end waits for it, so the test ends anyway
  bool releasedBeforeTheClientWent = false;
  // The wait is capped at 500 x 10 ms = 5 s. If destroying the client blocks on the download,
  // 'gone' is still false by then, and the thread notes this and frees the handler. Otherwise it
  // sees 'gone' within about 10 ms and notes false.
  std::thread rescue([&] {
    for (int i = 0; i < 500 && !gone; ++i) std::this_thread::sleep_for(10ms);
    releasedBeforeTheClientWent = !gone;
    released = true;
  });
  RemoteConfigOptions options;
  options.url = service_.Url("/stuck");
  // Much longer than the 5 s of the rescue thread, so the download cannot end by its own timeout
  // and hide a client that waits.
  options.timeout = 60s;
  auto client = std::make_unique<RemoteConfig>(options, queue_.Post());
  client->FetchAsync(0s, {});
  EXPECT_TRUE(client->Downloading());
  // Makes sure the request is held in the handler before the client goes; otherwise there might be
  // no download to wait for.
  EXPECT_TRUE(queue_.DrainUntil([&] { return asked.load(); }));
  client.reset();
  gone = true;
  // Joining first makes the plain bool written by that thread ready to read. The service is then
  // stopped before the flags its handler uses go out of scope.
  rescue.join();
  service_.Stop();
  EXPECT_FALSE(releasedBeforeTheClientWent);
}

// Strings, numbers and booleans become text, while an object or a null is listed by key in
// 'skipped' and does not fail the document. Broken JSON, or 'entries' that is not an object, does.
TEST(ConfigDocumentTest, ValuesAreKeptAsTextAndOtherKindsAreLeftOut) {
  ConfigDocument document =
      ParseConfigDocument(R"({"entries": {"a": "x", "b": 2, "c": false, "d": {}, "e": null}})");
  EXPECT_TRUE(document.error.empty());
  EXPECT_EQ(document.entries,
            (std::map<std::string, std::string>{{"a", "x"}, {"b", "2"}, {"c", "false"}}));
  EXPECT_EQ(document.skipped, (std::vector<std::string>{"d", "e"}));
  EXPECT_FALSE(ParseConfigDocument("{").error.empty());
  EXPECT_FALSE(ParseConfigDocument(R"({"entries": []})").error.empty());
}

// Surrounding spaces and a plus sign are accepted, but "4.5" gives no value rather than 4.
// -9000000000 is below the 32-bit range, so the result has to be 64 bits wide. Booleans are read
// in either letter case.
TEST(ConfigValueTest, TextsReadAsIntegersAndBooleans) {
  EXPECT_EQ(ParseLong(" 42 "), 42);
  EXPECT_EQ(ParseLong("+7"), 7);
  EXPECT_EQ(ParseLong("-9000000000"), -9000000000LL);
  EXPECT_EQ(ParseLong("4.5"), std::nullopt);
  EXPECT_EQ(ParseLong(""), std::nullopt);
  for (const char* text : {"true", "T", "Yes", "y", "ON", "1"}) EXPECT_EQ(ParseBoolean(text), true);
  for (const char* text : {"false", "F", "no", "N", "off", "0"}) {
    EXPECT_EQ(ParseBoolean(text), false);
  }
  EXPECT_EQ(ParseBoolean("maybe"), std::nullopt);
}

}  // namespace
