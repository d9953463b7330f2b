/*
 * Decides whether a fetch may start, turns its answer into an Outcome and holds the values until
 * they are activated. FetchAsync reads a file through Download and hands other addresses to
 * StartDownload; both routes end in Finish, run through the post function. Finish stores the
 * entries in fetched_, ActivateFetched moves them to active_, and GetValue reads active_ and
 * defaults_, so a fetch alone changes no value the game reads.
 */
#include "sdk/remote_config/remote_config.h"

#include <algorithm>
#include <charconv>

#include "engine/base/bounded_file.h"
#include "engine/base/log.h"
#include "sdk/net/url.h"
#include "sdk/remote_config/config_document.h"

namespace sdk::remote_config {
namespace {

// Retry-After in seconds (an HTTP date or other text gets the usual minute), within the longest
// wait a service may ask for: the throttle's end is a time sum that must not overflow
std::chrono::seconds RetryAfter(const std::string& text) {
  constexpr std::chrono::seconds kUsual{60};
  long long seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  // Only text that is a number to its last character counts: "120" gives 120 seconds, while "12x",
  // a date or no text gives 60. A number too big for long long gets the longest wait, and "-5" is
  // clamped to 0.
  if (error == std::errc::invalid_argument || stop != end) return kUsual;
  if (error == std::errc::result_out_of_range) return RemoteConfig::kMaxRetryAfter;
  return std::clamp(std::chrono::seconds(seconds), std::chrono::seconds(0),
                    RemoteConfig::kMaxRetryAfter);
}

}  // namespace

RemoteConfig::RemoteConfig(RemoteConfigOptions options, MainThreadPost post)
    : options_(std::move(options)), post_(std::move(post)) {}

RemoteConfig::~RemoteConfig() {
  alive_.reset();
  {
    // The flag is set under the mutex so that a thread waiting on link_->changed cannot test it,
    // miss the change and then sleep until its deadline.
    std::lock_guard lock(link_->mutex);
    link_->clientGone = true;
  }
  link_->changed.notify_all();
}

void RemoteConfig::Deliver(std::function<void()> callback) {
  std::weak_ptr<bool> alive = alive_;
  // The check is made when the callback runs, not when it is posted, since a queued callback may
  // hold this and run after the client is destroyed.
  post_([alive, callback = std::move(callback)] {
    if (alive.lock()) callback();
  });
}

void RemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completed) {
  DependencyStatus status = DependencyStatus::Available;
  if (options_.url.empty()) {
    status = DependencyStatus::UnavailableMissing;
  } else if (!net::ParseUrl(options_.url)) {
    status = DependencyStatus::UnavailableInvalid;
  }
  Deliver([completed = std::move(completed), status] {
    if (completed) completed(status);
  });
}

void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration,
                              std::function<void(TaskState)> completed) {
  if (fetching_) {
    Deliver([completed = std::move(completed)] {
      if (completed) completed(TaskState::Cancelled);
    });
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // An expiration of 0 never matches, so it asks the service again, subject to the throttle below.
  // With 3600, a success 600 seconds old still counts as fresh.
  if (lastSuccess_ && now - *lastSuccess_ < cacheExpiration) {
    Deliver([this, completed = std::move(completed)] {
      info_.LastFetchStatus = FetchStatus::Success;
      if (completed) completed(TaskState::Completed);
    });
    return;
  }
  while (!recentFetches_.empty() && now - recentFetches_.front() >= options_.throttleWindow) {
    recentFetches_.pop_front();
  }
  if (!settings_.IsDeveloperMode &&
      static_cast<int>(recentFetches_.size()) >= options_.fetchesPerWindow) {
    // The wait ends when the oldest counted start leaves the window: with a window of 3600 seconds
    // and a start 600 seconds ago, 3000 remain. It is measured on the steady clock, then added to
    // the wall clock.
    const auto wait = options_.throttleWindow - (now - recentFetches_.front());
    info_.ThrottledEndTime = std::chrono::system_clock::now() +
                             std::chrono::duration_cast<std::chrono::system_clock::duration>(wait);
    Deliver([this, completed = std::move(completed)] {
      Fail(FetchFailureReason::Throttled, completed);
    });
    return;
  }
  // Starts are counted, not successes, so failed fetches use up the window too, as do those made
  // in developer mode. Cancelled, cached and throttled calls returned above and cost nothing.
  recentFetches_.push_back(now);
  fetching_ = true;
  const std::string& url = options_.url;
  info_.LastFetchStatus = FetchStatus::Pending;
  // A local file is read at once, so a headless run stays deterministic frame by frame
  if (url.starts_with("file://")) {
    Deliver([this, outcome = Download(url), completed = std::move(completed)] {
      Finish(outcome, completed);
    });
    return;
  }
  StartDownload(url, std::move(completed));
}

RemoteConfig::Outcome RemoteConfig::Download(const std::string& address) {
  Outcome outcome;
  const std::optional<net::Url> url = net::ParseUrl(address);
  if (!url || url->scheme != net::Url::Scheme::File) {
    outcome.problem = "the address is not a file URL";
    return outcome;
  }
  // A pipe or a device would block the boot or never end
  std::string text;
  if (std::string why = engine::ReadBoundedFile(url->path, kMaxDocumentBytes, text); !why.empty()) {
    outcome.problem = "the file cannot be read: " + why;
    return outcome;
  }
  return FromBody(text);
}

RemoteConfig::Outcome RemoteConfig::FromResponse(int status, const std::string& retryAfter,
                                                 std::string body) {
  Outcome outcome;
  if (status == 429) {
    outcome.throttled = true;
    outcome.retryAfter = RetryAfter(retryAfter);
    outcome.problem = "the service asks to wait";
    return outcome;
  }
  if (status != 200) {
    outcome.problem = "the service answered HTTP " + std::to_string(status);
    return outcome;
  }
  if (body.size() > kMaxDocumentBytes) return TooLarge();
  return FromBody(std::move(body));
}

RemoteConfig::Outcome RemoteConfig::TooLarge() {
  Outcome outcome;
  outcome.problem = fmt::format(
      "the document is larger than the {} bytes allowed; the defaults are kept", kMaxDocumentBytes);
  return outcome;
}

RemoteConfig::Outcome RemoteConfig::FromBody(const std::string& body) {
  Outcome outcome;
  ConfigDocument document = ParseConfigDocument(body);
  if (!document.error.empty()) {
    outcome.problem = document.error;
    return outcome;
  }
  // Skipped entries do not refuse the document: ok is still set with problem filled, which Finish
  // logs as a warning while keeping the rest.
  if (!document.skipped.empty()) {
    std::string keys;
    for (const std::string& key : document.skipped) keys += (keys.empty() ? "" : ", ") + key;
    outcome.problem = "left out entries that are not a text, number or boolean: " + keys;
  }
  outcome.ok = true;
  outcome.entries = std::move(document.entries);
  return outcome;
}

void RemoteConfig::Finish(Outcome outcome, const std::function<void(TaskState)>& completed) {
  // Cleared before any callback, so that completed may call FetchAsync again. A failure leaves
  // fetched_, active_ and lastSuccess_ as they were, so earlier values stay in use.
  fetching_ = false;
  if (!outcome.ok) {
    engine::Log::Warning(
        fmt::format("Remote config fetch from {} failed: {}", options_.url, outcome.problem));
    if (outcome.throttled) {
      info_.ThrottledEndTime = std::chrono::system_clock::now() + outcome.retryAfter;
      Fail(FetchFailureReason::Throttled, completed);
    } else {
      Fail(FetchFailureReason::Error, completed);
    }
    return;
  }
  if (!outcome.problem.empty()) {
    engine::Log::Warning(
        fmt::format("Remote config fetch from {}: {}", options_.url, outcome.problem));
  }
  fetched_ = std::move(outcome.entries);
  lastSuccess_ = std::chrono::steady_clock::now();
  info_.LastFetchStatus = FetchStatus::Success;
  info_.FetchTime = std::chrono::system_clock::now();
  if (completed) completed(TaskState::Completed);
}

void RemoteConfig::Fail(FetchFailureReason reason,
                        const std::function<void(TaskState)>& completed) {
  info_.LastFetchStatus = FetchStatus::Failure;
  info_.LastFetchFailureReason = reason;
  if (completed) completed(TaskState::Faulted);
}

bool RemoteConfig::ActivateFetched() {
  if (!fetched_) return false;
  // The new document replaces the active one whole: a key it lacks falls back to its default. A
  // document with no entries still counts and returns true.
  active_ = std::move(*fetched_);
  fetched_.reset();
  reported_->clear();
  return true;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  std::optional<std::string> fetched;
  if (auto found = active_.find(key); found != active_.end()) fetched = found->second;
  std::optional<std::string> fallback;
  if (auto found = defaults_.find(key); found != defaults_.end()) fallback = found->second;
  // The value holds the reported set only weakly, so it may outlive the client and then just stops
  // logging. Insert fails for a key already there, which limits the warning to one per key.
  std::weak_ptr<std::set<std::string>> reported = reported_;
  return ConfigValue(key, std::move(fetched), std::move(fallback),
                     [reported, key](std::string_view problem) {
                       auto keys = reported.lock();
                       if (!keys || !keys->insert(key).second) return;
                       engine::Log::Warning(fmt::format("Remote config: {}", problem));
                     });
}

}  // namespace sdk::remote_config
