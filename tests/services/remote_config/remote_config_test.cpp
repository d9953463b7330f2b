/*
 * Tests how remote config entries are parsed, checked and fetched, up to the event that tells the
 * game their values are ready. The plain tests hand lists of entries straight to RemoteConfigData.
 * The fixture tests call Boot, which starts the SDK on a URL and adds a manager over data_, and
 * most then call StepUntilRaised to run frames until the listener has counted the event. Results
 * are read from the manager's getters, the captured log and the event log's lines. Two boots in
 * one test need ShutDown between them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "services/remote_config/remote_config_data.h"
#include "services/remote_config/remote_config_manager.h"
#include "services/remote_config/string_extension.h"
#include "services/services_fixture.h"
#include "support/loopback_server.h"

namespace {

using namespace Orvane::RemoteConfig;
using Orvane::Core::Runtime::EventManager::EventDelegate;
using Orvane::Core::Runtime::EventManager::EventManager;

// The value starts as "unset", so a test can tell an entry that was written from one that was left
// alone.
RemoteConfigEntry Entry(std::string key, RemoteConfigType type, std::string defaultValue) {
  return {std::move(key), type, std::move(defaultValue), "unset"};
}

TEST(RemoteConfigDataTest, DefaultsAreTrimmedParsedAndWrittenBack) {
  RemoteConfigData data;
  // The checks below go by position in this list: 0 and 1 parse, 2 and 3 do not, and 4 is text
  // that only needs trimming.
  data.RemoteConfigList = {Entry("lives", RemoteConfigType::INT, " 12 "),
                           Entry("sale", RemoteConfigType::BOOL, "TRUE"),
                           Entry("bad", RemoteConfigType::BOOL, "yes"),
                           Entry("huge", RemoteConfigType::INT, "99999999999"),
                           Entry("title", RemoteConfigType::STRING, "  Crew  ")};
  data.SetDefaultValue();
  EXPECT_EQ(std::get<int32_t>(data.RemoteConfigDict.at("lives")), 12);
  EXPECT_EQ(data.RemoteConfigList[0].value, "12");
  EXPECT_TRUE(std::get<bool>(data.RemoteConfigDict.at("sale")));
  // The text written back comes from the parsed bool and not from the input, so "TRUE" turns into
  // "True".
  EXPECT_EQ(data.RemoteConfigList[1].value, "True");
  EXPECT_FALSE(data.RemoteConfigDict.contains("bad"));
  EXPECT_EQ(data.RemoteConfigList[2].value, "unset") << "left as it was";
  // An int32_t ends at 2147483647, so 99999999999 must be refused and not wrapped or cut to fit.
  EXPECT_FALSE(data.RemoteConfigDict.contains("huge")) << "beyond 32 bits";
  EXPECT_EQ(std::get<std::string>(data.RemoteConfigDict.at("title")), "Crew");
  EXPECT_EQ(data.RemoteConfigList[4].value, "Crew");
}

// The message starts as "untouched" to show who writes it. A null or empty list is valid and
// leaves it alone, a valid list with entries clears it, and a bad entry puts its index, counted
// from 0, and the reason there. A default of blanks counts as empty, even for a STRING.
TEST(RemoteConfigDataTest, ValidationNamesTheFirstBadEntry) {
  const struct {
    std::vector<RemoteConfigEntry> list;
    bool valid;
    std::string message;
  } cases[] = {
      {{}, true, "untouched"},
      {{Entry("a", RemoteConfigType::INT, "1"), Entry("", RemoteConfigType::INT, "2")},
       false,
       "element 1 : name or default value MUST NOT EMPTY"},
      {{Entry("a", RemoteConfigType::STRING, "  ")},
       false,
       "element 0 : name or default value MUST NOT EMPTY"},
      {{Entry("a", RemoteConfigType::INT, "1"), Entry("b", RemoteConfigType::BOOL, "yes")},
       false,
       "element 1 : default value IS INVALID"},
      {{Entry("a", RemoteConfigType::INT, "x")}, false, "element 0 : default value IS INVALID"},
      {{Entry("a", RemoteConfigType::BOOL, " false "), Entry("b", RemoteConfigType::STRING, "t")},
       true,
       ""},
  };
  for (const auto& c : cases) {
    std::string message = "untouched";
    EXPECT_EQ(RemoteConfigData::IsValidRemoteConfigList(&c.list, message), c.valid);
    EXPECT_EQ(message, c.message);
  }
  std::string message = "untouched";
  EXPECT_TRUE(RemoteConfigData::IsValidRemoteConfigList(nullptr, message));
  EXPECT_EQ(message, "untouched");
}

TEST(RemoteConfigDataTest, EntriesWriteTheirValuesAsText) {
  RemoteConfigEntry entry;
  entry.SetValue(true);
  EXPECT_EQ(entry.value, "True");
  entry.SetValue(-7);
  EXPECT_EQ(entry.value, "-7");
  // A string literal converts to bool more readily than to std::string, so this checks that it is
  // written as text and not as "True".
  entry.SetValue("text");
  EXPECT_EQ(entry.value, "text");
  const std::string blank = " \t";
  EXPECT_TRUE(StringExtension::IsNullOrWhitespace(&blank));
  EXPECT_TRUE(StringExtension::IsNullOrWhitespace(nullptr));
  const std::map<int, int> empty;
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(&empty));
}

// The world owns the manager and manager_ only points at it, so the pointer is good from Boot
// until ShutDown or the end of the world.
class RemoteConfigManagerTest : public ServicesTest {
 protected:
  RemoteConfigManagerTest() {
    data_.RemoteConfigList = {Entry("lives", RemoteConfigType::INT, "3"),
                              Entry("sale", RemoteConfigType::BOOL, "false")};
    // The event manager is not part of the fixture, so the destructor has to remove this listener,
    // with a delegate for the same object and method, or a later event would call into a dead
    // fixture.
    EventManager::Instance().AddListener(
        EventDelegate<RemoteConfigFetched>(this, &RemoteConfigManagerTest::OnFetched));
  }
  ~RemoteConfigManagerTest() override {
    EventManager::Instance().RemoveListener(
        EventDelegate<RemoteConfigFetched>(this, &RemoteConfigManagerTest::OnFetched));
    for (const auto& file : documents_) std::filesystem::remove(file);
  }

  void OnFetched(RemoteConfigFetched&) {
    ++raised_;
    // The values of the fetch are in the table when the event arrives
    livesWhenRaised_ = manager_->GetInt("lives", -1);
  }

  // The boot scene's two services, the remote one fetching from `url`
  RemoteConfigManager& Boot(const std::string& url, bool isRemoteConfig = true) {
    StartSdk(Settings(url, "crew-escape"));
    // The scope closes when the function returns, by which time the manager has its data and its
    // flag.
    engine::World::BuildScope scope(*world_);
    Tracking({Orvane::Tracking::TrackerType::Firebase});
    manager_ = &world_->CreateGameObject("FirebaseManager").AddComponent<RemoteConfigManager>();
    manager_->remoteConfigData = &data_;
    manager_->isRemoteConfig = isRemoteConfig;
    return *manager_;
  }

  // Ends the boot, so that the next one starts afresh
  void ShutDown() {
    // The manager's object goes before the services it was booted with. The count and the lines
    // restart from nothing because tests expect one event per boot; data_ is kept.
    world_->DestroyImmediate(&manager_->gameObject());
    services_.reset();
    raised_ = 0;
    lines_.clear();
  }

  // Runs frames until the event came, at most a few seconds of wall time
  void StepUntilRaised() {
    // The limit is in wall time, and the short sleep gives a fetch real time between frames.
    // Running out of it reports nothing here: raised_ stays 0 and the caller's checks fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (raised_ == 0 && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Three more frames give a second event the chance to show, so that raised_ == 1 means once
    // and not at least once.
    Step(3);
  }

  std::string Document(const std::string& text) {
    // The process id keeps test processes that run side by side off each other's file. Within one
    // process a later call overwrites the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("crew-escape-remote-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // its URL is returned.
    std::ofstream(file) << text;
    documents_.push_back(file);
    return "file://" + file.string();
  }

  std::vector<std::string> AnalyticsNames() const {
    std::vector<std::string> names;
    for (const auto& line : Lines("analytics")) names.push_back(line["name"]);
    return names;
  }

  RemoteConfigData data_;
  RemoteConfigManager* manager_ = nullptr;
  int raised_ = 0;
  int livesWhenRaised_ = 0;
  std::vector<std::filesystem::path> documents_;
};

TEST_F(RemoteConfigManagerTest, ACompletedFetchReportsEachKeyTwiceAndRaisesTheEventOnce) {
  engine::LogCapture log;
  auto& manager = Boot(Document(R"({"entries": {"lives": "5", "sale": "true"}})"));
  EXPECT_FALSE(manager.IsFetchedSuccess);
  EXPECT_EQ(manager.GetInt("lives", -1), 3) << "the default until the fetch";
  StepUntilRaised();
  EXPECT_EQ(raised_, 1);
  EXPECT_EQ(livesWhenRaised_, 5);
  EXPECT_TRUE(manager.IsFetchedSuccess);
  EXPECT_TRUE(manager.GetBool("sale"));
  EXPECT_EQ(data_.RemoteConfigList[1].value, "True");
  // One line for is_developer, then two per key in list order, with the key and its fetched value
  // joined in the name: "lives" and "5" give lives_5.
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"is_developer", "lives_5", "lives_5",
                                                        "sale_True", "sale_True"}));
  for (const char* line : {"RemoteConfig configured and ready!", "Fetch completed successfully!",
                           "Remote data loaded and ready (last fetch time ",
                           "<color=cyan>lives = 5</color>", "<color=cyan>sale = True</color>"}) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, line)) << line;
  }
  // Each match adds 1, so two keys logged twice make 4.
  int cyan = 0;
  for (const auto& entry : log.Entries()) cyan += entry.message.starts_with("<color=cyan>");
  EXPECT_EQ(cyan, 4);
  const auto fetched = Lines("remote_config_fetched");
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0]["success"], true);
  EXPECT_EQ(fetched[0]["source"], "remote");
}

// The service down, refusing or answering nonsense: the game goes on with the defaults, once
TEST_F(RemoteConfigManagerTest, AFailedFetchKeepsTheDefaultsAndStillRaisesTheEvent) {
  engine::LogCapture log;
  auto& manager = Boot(test_support::ClosedPortUrl("/config"));
  StepUntilRaised();
  EXPECT_EQ(raised_, 1);
  EXPECT_FALSE(manager.IsFetchedSuccess);
  // The handler saw 3 and not its fallback -1, so the defaults were in the table when the event
  // came.
  EXPECT_EQ(livesWhenRaised_, 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fetch encountered an error."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fetch failed for unknown reason"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one line says why";
  EXPECT_EQ(Lines("remote_config_fetched")[0]["source"], "defaults");
}

TEST_F(RemoteConfigManagerTest, AThrottledFetchIsLoggedWithItsEndAndStillRaisesTheEvent) {
  test_support::LoopbackServer service;
  service.server().Get("/config", [](const httplib::Request&, httplib::Response& response) {
    response.status = 429;
  });
  service.Start();
  engine::LogCapture log;
  auto& manager = Boot(service.Url("/config"));
  StepUntilRaised();
  EXPECT_EQ(raised_, 1);
  EXPECT_FALSE(manager.IsFetchedSuccess);
  // Only the beginning of the end time is compared, as the rest depends on when the test runs.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fetch throttled until 20"));
}

TEST_F(RemoteConfigManagerTest, AValueOfTheWrongTypeKeepsItsDefaultAndTheOthersAreTaken) {
  auto& manager = Boot(Document(R"({"entries": {"lives": "lots", "sale": "true"}})"));
  StepUntilRaised();
  EXPECT_TRUE(manager.IsFetchedSuccess);
  EXPECT_EQ(manager.GetInt("lives", -1), 3);
  EXPECT_TRUE(manager.GetBool("sale"));
}

// A fetch can succeed and still leave every default in use: `source` tells which values the game
// plays with
TEST_F(RemoteConfigManagerTest, TheSourceIsRemoteOnlyWhenAFetchedValueIsInUse) {
  // A value that does not parse ("lots", "maybe") or a key that is not in the list ("elsewhere")
  // does not count as in use. One good value is enough for "remote", and the bare number 7 is
  // taken as well as a quoted one.
  const struct {
    std::string document;
    std::string source;
  } cases[] = {
      {R"({"entries": {"lives": "lots"}})", "defaults"},
      {R"({"entries": {"sale": "maybe", "elsewhere": "5"}})", "defaults"},
      {R"({"entries": {}})", "defaults"},
      {R"({"entries": {"lives": "lots", "sale": "true"}})", "remote"},
      {R"({"entries": {"lives": 7}})", "remote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    Boot(Document(c.document));
    StepUntilRaised();
    const auto fetched = Lines("remote_config_fetched");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0]["success"], true);
    EXPECT_EQ(fetched[0]["source"], c.source);
    ShutDown();
  }
}

TEST_F(RemoteConfigManagerTest, WithoutAServiceOrWithFetchingOffTheDefaultsAreRaisedOnce) {
  {
    engine::LogCapture log;
    auto& manager = Boot("");
    StepUntilRaised();
    EXPECT_EQ(raised_, 1);
    EXPECT_FALSE(manager.IsFetchedSuccess);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"is_developer"})) << "no key reported";
  }
  ShutDown();
  // The document offers 5 but the listener sees 3, so with the flag off it is not used.
  // IsFetchedSuccess is true here although the source is "defaults", so it does not tell whether
  // remote values are in use.
  auto& manager = Boot(Document(R"({"entries": {"lives": "5"}})"), false);
  EXPECT_TRUE(manager.IsFetchedSuccess) << "from the start";
  StepUntilRaised();
  EXPECT_EQ(raised_, 1);
  EXPECT_EQ(livesWhenRaised_, 3);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"is_developer"}));
  EXPECT_EQ(Lines("remote_config_fetched")[0]["source"], "defaults");
}

TEST_F(RemoteConfigManagerTest, GettersOfMissingKeysLogAndFallBack) {
  auto& manager = Boot("");
  // The capture starts after Boot, so errors logged while booting stay out of the count of 4:
  // three missing keys and one key of another type.
  engine::LogCapture log;
  EXPECT_EQ(manager.GetInt("missing", 42), 42);
  EXPECT_FALSE(manager.GetBool("missing"));
  EXPECT_EQ(manager.GetString("missing"), "");
  EXPECT_EQ(manager.GetString("lives"), "") << "a key of another type";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "REMOTE CONFIG : cannot find parameter : missing"));
}

}  // namespace
