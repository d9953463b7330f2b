// The remote-configuration client: in-app defaults, a fetch of the service's document over HTTP
// (or from a local file) on a worker thread, activation, and typed reads. Completions arrive on
// the main thread through the post function; after the client is gone none arrives.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "sdk/main_thread.h"
#include "sdk/remote_config/config_types.h"
#include "sdk/remote_config/config_value.h"

namespace sdk::remote_config {

struct RemoteConfigOptions {
  // http://, https:// or file://; empty when the game has no service
  std::string url;
  // For the whole fetch, from connecting to the last byte: a dead, hanging or trickling service
  // costs no more than this
  std::chrono::milliseconds timeout{3000};
  // Outside developer mode, fetches beyond this many within the window are throttled
  int fetchesPerWindow = 5;
  std::chrono::seconds throttleWindow{3600};
};

class RemoteConfig {
 public:
  // The service's document is a few KB; anything larger is refused whole and the defaults stay
  static constexpr size_t kMaxDocumentBytes = 1 << 20;
  // The longest wait a service may ask for with Retry-After
  static constexpr std::chrono::seconds kMaxRetryAfter{24 * 60 * 60};

  RemoteConfig(RemoteConfigOptions options, MainThreadPost post);
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completed);
  void SetConfigSettings(ConfigSettings settings) { settings_ = settings; }
  void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
  // Values fetched less than `cacheExpiration` ago are answered again without asking the
  // service. A fetch asked for while another runs is cancelled; the running one goes on.
  void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskState)> completed);
  const ConfigInfo& Info() const { return info_; }
  // False when there was nothing new to activate
  bool ActivateFetched();
  ConfigValue GetValue(const std::string& key) const;
  // True from a fetch's start until its completion is posted; a headless run waits on it so
  // that the network's speed does not change the game's frames
  bool Downloading() const { return link_->downloading; }

 private:
  struct Outcome {
    bool ok = false;
    bool throttled = false;
    std::chrono::seconds retryAfter{0};
    std::map<std::string, std::string> entries;
    std::string problem;
  };

  // Reads a file:// address at once: a regular file of at most kMaxDocumentBytes
  static Outcome Download(const std::string& url);
  // What an HTTP answer or a document's text gives
  static Outcome FromResponse(int status, const std::string& retryAfter, std::string body);
  static Outcome FromBody(const std::string& body);
  // An answer longer than kMaxDocumentBytes
  static Outcome TooLarge();
  // Starts the download of an http:// or https:// address in the background (a worker thread
  // on the desktop, the browser's fetch in a page); Finish runs on the main thread at its end
  void StartDownload(const std::string& url, std::function<void(TaskState)> completed);
  void Deliver(std::function<void()> callback);
  void Finish(Outcome outcome, const std::function<void(TaskState)>& completed);
  void Fail(FetchFailureReason reason, const std::function<void(TaskState)>& completed);

  RemoteConfigOptions options_;
  MainThreadPost post_;
  ConfigSettings settings_;
  std::map<std::string, std::string> defaults_;
  std::optional<std::map<std::string, std::string>> fetched_;
  std::map<std::string, std::string> active_;
  ConfigInfo info_;
  bool fetching_ = false;
  std::deque<std::chrono::steady_clock::time_point> recentFetches_;
  std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
  // Keys whose bad fetched value was already reported since the last activation
  std::shared_ptr<std::set<std::string>> reported_ = std::make_shared<std::set<std::string>>();
  // Posted completions hold it weakly and do nothing once the client is gone
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // What the client shares with a download's worker threads, which may outlive it: a quit
  // never waits for a service, and the workers post nothing once the client is gone
  struct Link {
    std::mutex mutex;
    std::condition_variable changed;
    bool clientGone = false;
    std::atomic<bool> downloading{false};
  };
  std::shared_ptr<Link> link_ = std::make_shared<Link>();
};

}  // namespace sdk::remote_config
