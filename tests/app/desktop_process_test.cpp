// The game's executable as a desktop player starts it: stopped by a signal, and played in a
// window on one busy core, where frames come late and the world must still step as it does
// headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/preferences.h"
#include "support/event_file.h"
#include "support/loopback_server.h"
#include "support/virtual_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A child process, killed at the end of the test if it is still running
class Process {
 public:
  explicit Process(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Process() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // False once it has been waited for
  bool running() const { return pid_ > 0; }
  // Nothing once it has been waited for: kill(-1, ...) would signal every process
  void Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
  }
  // The exit code; nullopt when it was killed by a signal or still runs after `patience`
  std::optional<int> Wait(std::chrono::seconds patience = std::chrono::seconds(300)) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < giveUp) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
};

class DesktopProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    display_ = test_support::VirtualDisplay::Open(whyNot);
    if (!display_) GTEST_SKIP() << "Skipped: " << whyNot;
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The game's command line with its own data folder and event log under `name`
  std::vector<std::string> Game(const std::string& name,
                                const fs::path& content = CREW_ESCAPE_CONTENT_DIR) const {
    return {CREW_ESCAPE_EXECUTABLE, "--data-dir",    (folder_ / name).string(), "--events",
            Events(name).string(),  "--content-dir", content.string()};
  }
  fs::path Events(const std::string& name) const { return folder_ / (name + ".jsonl"); }

  const fs::path folder_ =
      fs::temp_directory_path() / ("crew-escape-desktop-" + std::to_string(::getpid()));

 private:
  std::unique_ptr<test_support::VirtualDisplay> display_;
};

TEST_F(DesktopProcessTest, SigtermQuitsTheWindowedGameAndSavesTheProgress) {
  Process game(Game("run"));
  ASSERT_TRUE(game.started());
  ASSERT_FALSE(test_support::AwaitEvent(Events("run"), "level_loaded").is_null());
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(), 0);
  const auto events = test_support::ReadEvents(Events("run"));
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2]["event"], "record_saved");
  EXPECT_EQ(events.back()["event"], "app_quit");
  EXPECT_EQ(engine::Preferences(folder_ / "run" / "prefs.db").GetString("r_p", "(none)"),
            R"({"Gold":0,"Level":1})");
}

// A service that answers the remote configuration one byte at a time, and a game whose timeout
// for it is far longer than the test waits: a signal still ends the game at once, headless (which
// holds game time while it downloads) and in a window
TEST_F(DesktopProcessTest, SigtermQuitsAtOnceWhileTheRemoteConfigurationTrickles) {
  const fs::path content = folder_ / "content";
  fs::copy(CREW_ESCAPE_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path servicesConfig = content / "configs" / "ServicesConfig.json";
  nlohmann::json config = nlohmann::json::parse(std::ifstream(servicesConfig));
  config["fields"]["timeoutSeconds"] = 600.0;
  std::ofstream(servicesConfig) << config.dump(2);

  std::atomic<int> requests{0};
  std::atomic<bool> over{false};
  test_support::LoopbackServer service;
  service.server().Get("/config", [&](const httplib::Request&, httplib::Response& response) {
    ++requests;
    response.set_content_provider(1000, "application/json",
                                  [&](size_t, size_t, httplib::DataSink& sink) {
                                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                    return !over && sink.write(" ", 1);
                                  });
  });
  service.Start();
  for (const bool headless : {true, false}) {
    const std::string name = headless ? "headless" : "windowed";
    SCOPED_TRACE(name);
    std::vector<std::string> arguments = Game(name, content);
    arguments.insert(arguments.end(), {"--remote-config", service.Url("/config")});
    if (headless) arguments.push_back("--headless");
    const int asked = requests;
    Process game(arguments);
    ASSERT_TRUE(game.started());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (requests == asked && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(requests, asked) << "the game asks the service";
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 0);
    const auto events = test_support::ReadEvents(Events(name));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "app_quit");
  }
  over = true;
}

// An event log on a pipe whose reader has stopped reading: once the pipe is full the game waits
// in a write, and a signal must still end it (headless, no display needed)
TEST(DesktopSignalTest, SigtermEndsAGameWaitingToWriteItsEventLog) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-signal-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path pipe = folder / "events";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opened before the game, so that it finds a reader; a small pipe fills within one level
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  Process game({CREW_ESCAPE_EXECUTABLE, "--headless", "--data-dir", (folder / "data").string(),
                "--events", pipe.string(), "--level", "11", "--script",
                (fs::path(CREW_ESCAPE_PLAYTHROUGH_DIR) / "Level11.script").string()});
  ASSERT_TRUE(game.started());
  // The kernel tells where the game's main thread sleeps: pipe_write (anon_pipe_write lately)
  const fs::path sleepsIn = fs::path("/proc") / std::to_string(game.pid()) / "wchan";
  std::string waitsIn;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!waitsIn.ends_with("pipe_write") && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::getline(std::ifstream(sleepsIn), waitsIn);
  }
  ASSERT_TRUE(waitsIn.ends_with("pipe_write")) << "the game never waited to write: " << waitsIn;
  // Again and again: one that comes just before the write begins is seen only after it
  std::optional<int> exitCode;
  for (int i = 0; i < 20 && game.running(); ++i) {
    game.Signal(SIGTERM);
    exitCode = game.Wait(std::chrono::seconds(1));
  }
  EXPECT_EQ(exitCode, 1) << "the event log was cut short";
  ::close(reader);
  fs::remove_all(folder);
}

// An event log whose reader goes away mid-run, as `--events /dev/stdout | head -1` does: the
// write error fails the run, but the game plays on to its end and saves, not killed by SIGPIPE
TEST(DesktopSignalTest, AnEventLogWhoseReaderLeftFailsTheRunButKeepsTheProgress) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-sigpipe-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path pipe = folder / "events";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Not inherited by the game, or the pipe would keep a reader
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // Smaller than the run's events, so that the game still has some to write when it is closed
  ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  Process game({CREW_ESCAPE_EXECUTABLE, "--headless", "--data-dir", (folder / "data").string(),
                "--events", pipe.string(), "--script",
                (fs::path(CREW_ESCAPE_PLAYTHROUGH_DIR) / "Level1.script").string()});
  ASSERT_TRUE(game.started());
  char first = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (::read(reader, &first, 1) != 1 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(first, '{') << "the game never wrote its first event";
  ::close(reader);
  EXPECT_EQ(game.Wait(), 1) << "killed by a signal, or the cut log went unreported";
  EXPECT_EQ(engine::Preferences(folder / "data" / "prefs.db").GetString("r_p", "(none)"),
            R"({"Gold":900,"Level":2})");
  fs::remove_all(folder);
}

// The first core this test may run on
std::optional<int> SomeCore() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return std::nullopt;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &cores)) return core;
  }
  return std::nullopt;
}

// A fight of the kept playthroughs (long-range weapons clear a guard), headless and then in a
// window that shares one core with a busy loop: late frames are caught up in the same steps, so
// the same things happen in the same frames
TEST_F(DesktopProcessTest, AKeptFightGivesTheSameEventsHeadlessAndInAWindowOnOneBusyCore) {
  if (!test_support::FindProgram("taskset")) GTEST_SKIP() << "Skipped: taskset is missing";
  const std::optional<int> core = SomeCore();
  ASSERT_TRUE(core);
  const std::vector<std::string> play = {
      "--level", "5", "--script",
      (fs::path(CREW_ESCAPE_PLAYTHROUGH_DIR) / "Level5.script").string()};

  std::vector<std::string> headless = Game("headless");
  headless.insert(headless.end(), play.begin(), play.end());
  headless.push_back("--headless");
  Process headlessRun(headless);
  ASSERT_TRUE(headlessRun.started());
  ASSERT_EQ(headlessRun.Wait(), 0);

  const std::string pin = std::to_string(*core);
  Process busy({"taskset", "-c", pin, "sh", "-c", "while :; do :; done"});
  ASSERT_TRUE(busy.started());
  std::vector<std::string> windowed = {"taskset", "-c", pin};
  for (const std::string& argument : Game("windowed")) windowed.push_back(argument);
  windowed.insert(windowed.end(), play.begin(), play.end());
  windowed.insert(windowed.end(), {"--stats"});
  Process windowedRun(windowed);
  ASSERT_TRUE(windowedRun.started());
  ASSERT_EQ(windowedRun.Wait(), 0);

  const auto expected = test_support::ReadEvents(Events("headless"));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(test_support::Timeline(test_support::ReadEvents(Events("windowed"))),
            test_support::Timeline(expected));
  bool fought = false;
  for (const auto& event : expected) fought = fought || event["event"] == "imposter_died";
  EXPECT_TRUE(fought) << "the script is a fight";
}

}  // namespace
