/*
 * Drives the event queue from the analytics and social clients, or by direct pushes, through to an
 * HTTP collector on loopback, and checks what arrived, what stayed stored and what was logged.
 * Ending a queue's scope plays the part of quitting, and a second queue on the same file plays the
 * next run. Sending goes on beside the test, so a test waits with WaitUntilEmpty before it reads
 * the collected rows. Warnings are posted to the main thread queue, which has to be drained before
 * they can be counted. The last tests leave the queue out and check the social client's screens
 * and the development service's own answers.
 */
#include "sdk/event_queue/event_queue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/base/log.h"
#include "sdk/analytics/analytics.h"
#include "sdk/event_queue_fixture.h"
#include "sdk/social/social.h"
#include "support/loopback_server.h"
#include "support/main_thread_queue.h"
#include "tools/services/collect_request.h"
#include "tools/services/service_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sdk::event_queue::EventQueue;
using sdk::event_queue::EventQueueOptions;

class EventQueueTest : public sdk_tests::EventQueueFixture {};

TEST_F(EventQueueTest, AnalyticsAndSocialRecordsReachTheCollectorUnderTheirSources) {
  const std::string url = StartCollector();
  EventQueue queue(Options(url), main_.Post());
  sdk::analytics::Analytics analytics(queue, true);
  sdk::social::Social social(queue, "app", true, main_.Post());
  analytics.LogEvent("reward_completed", "ad_position", "lose");
  const sdk::analytics::Parameter parameters[] = {{"level", int64_t{3}}, {"mode", "main"}};
  analytics.LogEvent("play_level", parameters);
  analytics.SetUserProperty("is_developer", "false");
  analytics.SetCurrentScreen("Main", "screenview");
  social.LogAppEvent("play_level", 1.0f);
  ASSERT_TRUE(queue.WaitUntilEmpty(5s));
  // Rows come back by logged_at and then rowid, so this also checks that records of both clients
  // keep the order of the calls that logged them.
  EXPECT_EQ(Collected(), (std::vector<std::string>{
                             "analytics/event/reward_completed", "analytics/event/play_level",
                             "analytics/user_property/is_developer", "analytics/screen/Main",
                             "social/app_event/play_level"}));
}

TEST_F(EventQueueTest, ACollectorDownForAWholeRunLosesNothingAndTheNextRunSendsIt) {
  {
    EventQueue queue(Options(test_support::ClosedPortUrl("/collect")), main_.Post());
    sdk::analytics::Analytics analytics(queue, true);
    for (int i = 0; i < 30; ++i) analytics.LogEvent("event_" + std::to_string(i));
    // Options sets retries between 20 and 100 ms, so 300 ms leaves room for more than one failed
    // try, and none of them may remove a record.
    EXPECT_FALSE(queue.WaitUntilEmpty(300ms));
    EXPECT_EQ(queue.StoredCount(), 30);
  }
  // The collector starts only after the first queue has ended, so the 30 rows can only have come
  // through the file both queues open.
  const std::string url = StartCollector();
  EventQueue queue(Options(url), main_.Post());
  ASSERT_TRUE(queue.WaitUntilEmpty(5s));
  EXPECT_EQ(Collected().size(), 30u);
}

// A collector that cannot take events now gets the same batch later, and nothing is set aside
TEST_F(EventQueueTest, ACollectorThatFailsAtFirstGetsTheBatchOnALaterTry) {
  // These statuses are taken as trouble with the collector, not as a verdict on the records,
  // unlike the 400 and 422 of the refusal test below. Each status gets its own server, database
  // and queue file, so that no count carries over to the next.
  for (const int status : {503, 408, 429, 404, 403}) {
    SCOPED_TRACE(status);
    const std::string name = "retried-" + std::to_string(status);
    test_support::LoopbackServer flaky;
    int calls = 0;
    tools::services::CollectedEvents store(folder_ / (name + ".db"));
    flaky.server().Post("/collect",
                        [&](const httplib::Request& request, httplib::Response& response) {
                          // Calls 1 and 2 answer with the failing status and call 3 stores the
                          // batch, which is why exactly 3 calls are expected below.
                          if (++calls < 3) {
                            response.status = status;
                            return;
                          }
                          tools::services::AnswerCollect(store, request.body);
                        });
    flaky.Start();
    engine::LogCapture log;
    EventQueueOptions options = Options(flaky.Url("/collect"));
    options.file = folder_ / (name + "-queue.db");
    // Declared after the store, the counter and the log, so it is destroyed before them and sends
    // nothing to a handler whose captured variables are gone.
    EventQueue queue(options, main_.Post());
    queue.Push("analytics", {{"kind", "event"}, {"name", name}});
    ASSERT_TRUE(queue.WaitUntilEmpty(5s));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Collected(name + ".db"), (std::vector<std::string>{"analytics/event/" + name}));
    EXPECT_EQ(queue.SetAsideCount(), 0);
    main_.Drain();
    // Two tries failed, yet one line is expected: the log speaks when the trouble starts and again
    // when it ends, not at each try.
    EXPECT_EQ(Warnings(log, "answers HTTP " + std::to_string(status) + "; events stay queued"), 1);
    EXPECT_EQ(Warnings(log, "takes events again"), 1);
  }
}

// A record whose text is not JSON would make every batch it is in unreadable; it is set aside
// without being sent and the others go
TEST_F(EventQueueTest, ARecordThatCannotBeReadIsSetAsideAndTheOthersAreSent) {
  {
    EventQueue queue(Options(""), main_.Post());
    for (int i = 0; i < 15; ++i) {
      queue.Push("analytics", {{"kind", "event"}, {"name", "event_" + std::to_string(i)}});
    }
  }
  // The queue above has ended, so this edit meets no open connection of its own. OFFSET 6 picks
  // the seventh of 15 records, leaving readable ones on both sides of it and 14 to be sent.
  Run("UPDATE queued_events SET record = '{not json' WHERE id = "
      "(SELECT id FROM queued_events ORDER BY id LIMIT 1 OFFSET 6)");
  const std::string url = StartCollector();
  engine::LogCapture log;
  // The second run opens the same file: the set-aside record must still be counted there, no row
  // may arrive twice, and the log, which spans both runs, must hold the warning only once.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EventQueue queue(Options(url), main_.Post());
    ASSERT_TRUE(queue.WaitUntilEmpty(5s));
    EXPECT_EQ(Collected().size(), 14u);
    EXPECT_EQ(queue.SetAsideCount(), 1);
  }
  main_.Drain();
  EXPECT_EQ(Warnings(log, "holds records that cannot be read"), 1);
  EXPECT_EQ(Warnings(log, "collector"), 0) << "the collector took every batch it got";
}

// A collector that refuses a batch for a record in it gets the batch again in halves until the
// record is alone; that record is set aside, every other one is taken once, and the log says
// so once, never that the collector is unreachable
TEST_F(EventQueueTest, ARecordTheCollectorRefusesIsFoundSetAsideAndNotSentAgain) {
  for (const int status : {400, 422}) {
    SCOPED_TRACE(status);
    const std::string name = "refusing-" + std::to_string(status);
    test_support::LoopbackServer refusing;
    tools::services::CollectedEvents store(folder_ / (name + ".db"));
    int refusals = 0;
    refusing.server().Post("/collect",
                           [&](const httplib::Request& request, httplib::Response& response) {
                             // One poisoned record refuses the whole body, good records included.
                             // Cut in the middle, events 0 to 9 still hold poison_6 and 10 to 19
                             // hold poison_13, so both halves are refused and have to be cut
                             // further.
                             if (request.body.find("poison") != std::string::npos) {
                               ++refusals;
                               response.status = status;
                               response.set_content("no such kind", "text/plain");
                               return;
                             }
                             tools::services::AnswerCollect(store, request.body);
                           });
    refusing.Start();
    engine::LogCapture log;
    EventQueueOptions options = Options(refusing.Url("/collect"));
    options.file = folder_ / (name + "-queue.db");
    // The 18 names expected in the collector, in push order. The halves arrive in separate
    // requests, but Collected sorts by logged_at first.
    std::vector<std::string> taken;
    {
      EventQueue queue(options, main_.Post());
      // Held, so that all go in one batch
      queue.SetSourceHeld("analytics", true);
      for (int i = 0; i < 20; ++i) {
        const std::string event = (i == 6 || i == 13 ? "poison_" : "event_") + std::to_string(i);
        queue.Push("analytics", {{"kind", "event"}, {"name", event}});
        if (i != 6 && i != 13) taken.push_back("analytics/event/" + event);
      }
      queue.SetSourceHeld("analytics", false);
      ASSERT_TRUE(queue.WaitUntilEmpty(5s));
      EXPECT_EQ(queue.SetAsideCount(), 2);
    }
    EXPECT_EQ(Collected(name + ".db"), taken);
    // How many refusals it takes depends on where the batches are cut, so the test notes the
    // number and only asks that the next run adds none.
    const int refusedInTheRun = refusals;
    EventQueue again(options, main_.Post());
    // Set-aside records do not count as waiting: the queue is empty for this wait although two of
    // them are still in the file.
    ASSERT_TRUE(again.WaitUntilEmpty(5s));
    EXPECT_EQ(refusals, refusedInTheRun) << "a set-aside record was sent again";
    main_.Drain();
    // Two records were refused over two runs, but one line is expected, and it quotes both the
    // status and the text the collector answered with.
    EXPECT_EQ(Warnings(log, "refused a record (HTTP " + std::to_string(status) + ": no such kind)"),
              1);
    EXPECT_EQ(Warnings(log, "unreachable"), 0);
  }
}

// A collector that takes a batch and never answers holds the quit up for a moment only, however
// long the request's timeout; the batch stays queued for the next run
TEST_F(EventQueueTest, QuittingCutsOffACollectorThatNeverAnswersAndKeepsTheBatch) {
  test_support::LoopbackServer hanging;
  // Guards both flags, which the server's handler and the test share. One condition variable
  // carries both signals, so each side waits with a predicate on its own flag.
  std::mutex mutex;
  std::condition_variable changed;
  bool arrived = false;
  bool released = false;
  hanging.server().Post("/collect", [&](const httplib::Request&, httplib::Response&) {
    std::unique_lock lock(mutex);
    arrived = true;
    changed.notify_all();
    // It answers 200 once the test is done, or after far longer than a quit may take
    changed.wait_for(lock, 30s, [&] { return released; });
  });
  hanging.Start();
  {
    EventQueueOptions options = Options(hanging.Url("/collect"));
    // Far beyond the handler's 30 s, so the timeout cannot be what ends the request. A quit that
    // waited would get the 200 after 30 s and remove the batch, and the count at the end would
    // fall short of 3.
    options.timeout = 10min;
    EventQueue queue(options, main_.Post());
    for (int i = 0; i < 3; ++i) queue.Push("analytics", {{"kind", "event"}, {"name", i}});
    // Declared after the queue, so it is released before the queue's destructor runs. Waiting for
    // `arrived` makes sure the quit falls in the middle of a request.
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return arrived; });
  }
  {
    std::lock_guard lock(mutex);
    // Set only once the queue is gone, so the answer cannot reach it; it lets the handler return
    // without sitting out its 30 s.
    released = true;
  }
  changed.notify_all();
  EventQueue reopened(Options(""), main_.Post());
  EXPECT_EQ(reopened.StoredCount(), 3) << "the queue waited for the answer and removed the batch";
}

// The game is killed (kill -9) as soon as it logged its events, with no wait for the queue: the
// next run sends every one
TEST_F(EventQueueTest, RecordsSurviveAKilledGame) {
  // The child writes one byte here when all its events are logged, so the parent kills it neither
  // too early nor after a guessed delay.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    test_support::MainThreadQueue main;
    // The folder's name was fixed before the fork, with the parent's process id in it, so parent
    // and child mean the same queue file.
    EventQueue queue(Options(""), main.Post());
    sdk::analytics::Analytics analytics(queue, true);
    for (int i = 0; i < 200; ++i) analytics.LogEvent("event_" + std::to_string(i));
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(ready[1], &byte, 1);
    // The child must never leave this block: returning would run destructors, giving the queue an
    // orderly end, and carry on the test in a second process.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  // The parent has closed its own write end, so if the child dies before writing, the read returns
  // 0 and the test fails instead of blocking forever.
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Confirms that the child was ended by a signal and did not exit by itself, which could have
  // closed the queue in the normal way.
  ASSERT_TRUE(WIFSIGNALED(status));

  const std::string url = StartCollector();
  EventQueue queue(Options(url), main_.Post());
  ASSERT_TRUE(queue.WaitUntilEmpty(5s));
  const auto rows = Collected();
  ASSERT_EQ(rows.size(), 200u);
  EXPECT_EQ(rows.front(), "analytics/event/event_0");
  EXPECT_EQ(rows.back(), "analytics/event/event_199");
}

TEST_F(EventQueueTest, WithCollectionOffNothingIsRecordedOrSent) {
  const std::string url = StartCollector();
  EventQueue queue(Options(url), main_.Post());
  // Built with collection off, both clients drop what they are given before it reaches the queue,
  // hence the stored count of 0 below.
  sdk::analytics::Analytics analytics(queue, false);
  sdk::social::Social social(queue, "app", false, main_.Post());
  analytics.LogEvent("dropped");
  analytics.SetUserProperty("is_developer", "false");
  social.ActivateApp();
  EXPECT_EQ(queue.StoredCount(), 0);

  // Records already queued stay while their source is held, and go once it is let out
  queue.Push("analytics", {{"kind", "event"}, {"name", "held"}});
  // The record above went straight into the queue, because the client would have dropped it while
  // collection is off.
  analytics.SetAnalyticsCollectionEnabled(false);
  // A held record still counts as waiting, so this wait runs out its 200 ms instead of reporting
  // an empty queue.
  EXPECT_FALSE(queue.WaitUntilEmpty(200ms));
  EXPECT_TRUE(Collected().empty());
  analytics.SetAnalyticsCollectionEnabled(true);
  ASSERT_TRUE(queue.WaitUntilEmpty(5s));
  EXPECT_EQ(Collected(), (std::vector<std::string>{"analytics/event/held"}));
}

TEST_F(EventQueueTest, AFullQueueDropsItsOldestRecords) {
  EventQueueOptions options = Options("");
  options.maxStored = 5;
  EventQueue queue(options, main_.Post());
  // Eight records against a limit of 5: the three oldest, 0 to 2, have to make room for 3 to 7.
  for (int i = 0; i < 8; ++i) queue.Push("analytics", {{"name", i}});
  EXPECT_EQ(queue.StoredCount(), 5);
  // Capturing may start after the pushes because the warning is only posted by then; it is written
  // when the main thread queue is drained.
  engine::LogCapture log;
  main_.Drain();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The analytics queue is full; dropped its"));
}

TEST(SocialClientTest, InitialisingNeedsAnAppIdAndTheOwnScreensReachTheHandler) {
  test_support::MainThreadQueue main;
  EventQueue queue({}, main.Post());
  for (const std::string appId : {"", "crew-escape"}) {
    SCOPED_TRACE(appId);
    sdk::social::Social social(queue, appId, true, main.Post());
    bool completed = false;
    std::vector<bool> shown;
    social.Init([&] { completed = true; }, [&](bool isGameShown) { shown.push_back(isGameShown); });
    // Init completes through the main thread queue, so nothing has changed until it is drained.
    // The completion callback then runs for both ids, but only a non-empty one leaves the client
    // initialised.
    EXPECT_FALSE(social.IsInitialized());
    main.Drain();
    EXPECT_TRUE(completed);
    EXPECT_EQ(social.IsInitialized(), !appId.empty());
    social.ShowOwnScreen(true);
    social.ShowOwnScreen(false);
    // The handler is told whether the game is shown, the reverse of whether the own screen is:
    // showing it gives false, hiding it true. Both calls arrive at once, without a drain.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  }
}

TEST(ServiceServerTest, TheServiceAnswersItsDocumentAndRefusesBatchesOfAnotherShape) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-service-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  tools::services::ServiceOptions options;
  options.configFile = folder / "remote.json";
  options.databaseFile = folder / "collected.db";
  options.port = 0;
  tools::services::ServiceServer server(options);
  ASSERT_TRUE(server.Start()) << server.error();
  httplib::Client client("127.0.0.1", server.port());
  EXPECT_EQ(client.Get("/config")->status, 404) << "no document yet";
  // The temporary stream closes at the end of the statement, so the document is complete before
  // the next request. The server is already running, so it has to pick up the file without a
  // restart.
  std::ofstream(options.configFile) << R"({"entries": {"lives": "4"}})";
  auto document = client.Get("/config");
  EXPECT_EQ(document->status, 200);
  EXPECT_EQ(document->body, R"({"entries": {"lives": "4"}})");
  EXPECT_EQ(client.Post("/collect", "not json", "application/json")->status, 400);
  // Readable JSON this time, but the event lacks the id and record that the accepted batch below
  // has.
  EXPECT_EQ(client.Post("/collect", R"({"events": [{"source": "x"}]})", "application/json")->status,
            400);
  // Both posts carry the id a1, and the answer counts only newly stored events: 1, then 0. This
  // lets a queue send a batch again when it could not remove it after the first time.
  const std::string batch = R"({"events": [{"id": "a1", "source": "analytics", "record": {}}]})";
  EXPECT_EQ(client.Post("/collect", batch, "application/json")->body, R"({"stored":1})");
  EXPECT_EQ(client.Post("/collect", batch, "application/json")->body, R"({"stored":0})")
      << "a batch sent twice is kept once";
  // The database lies in the folder, so the server is stopped before the folder is removed.
  server.Stop();
  fs::remove_all(folder);
}

TEST(ServiceServerTest, ASiteFolderIsServedBesideTheServicesAndAMissingOneIsRefused) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-site-" + std::to_string(::getpid()));
  fs::create_directories(folder / "site");
  std::ofstream(folder / "site" / "index.html") << "<title>page</title>";
  std::ofstream(folder / "site" / "game.wasm") << "wasm";
  std::ofstream(folder / "remote.json") << R"({"entries": {}})";
  tools::services::ServiceOptions options;
  options.configFile = folder / "remote.json";
  options.databaseFile = folder / "collected.db";
  options.port = 0;
  options.siteFolder = folder / "site";
  {
    tools::services::ServiceServer server(options);
    ASSERT_TRUE(server.Start()) << server.error();
    httplib::Client client("127.0.0.1", server.port());
    auto page = client.Get("/index.html");
    // The result is empty when no answer came at all, so it is checked before it is dereferenced.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<title>page</title>");
    auto wasm = client.Get("/game.wasm");
    ASSERT_TRUE(wasm);
    // Browsers compile WebAssembly as it streams in only when it is served as such
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    EXPECT_EQ(client.Get("/config")->status, 200) << "the services answer beside the site";
    EXPECT_EQ(client.Get("/missing.js")->status, 404);
  }
  // The first server has ended with its scope, so the missing folder is the only change from
  // options that worked. Start has to fail and its error has to name the folder.
  options.siteFolder = folder / "no-such-folder";
  tools::services::ServiceServer refused(options);
  EXPECT_FALSE(refused.Start());
  EXPECT_NE(refused.error().find("no-such-folder"), std::string::npos) << refused.error();
  fs::remove_all(folder);
}

}  // namespace
