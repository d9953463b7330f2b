// The desktop's downloads: cpp-httplib on a worker thread, watched by a second one that holds
// the fetch to one deadline. cpp-httplib's own timeouts count each read afresh, so a service
// that trickles its answer would hold the boot for as long as it trickles.
#include <fmt/format.h>
#include <httplib.h>

#include <thread>

#include "sdk/net/url.h"
#include "sdk/remote_config/remote_config.h"

namespace sdk::remote_config {

void RemoteConfig::StartDownload(const std::string& url, std::function<void(TaskState)> completed) {
  const std::optional<net::Url> parsed = net::ParseUrl(url);
  if (!parsed) {
    Outcome outcome;
    outcome.problem = "the address is not a URL";
    Deliver([this, outcome, completed = std::move(completed)] { Finish(outcome, completed); });
    return;
  }
  using Clock = std::chrono::steady_clock;
  const std::chrono::milliseconds timeout = options_.timeout;
  const Clock::time_point deadline = Clock::now() + timeout;
  // What the two threads share; the answer counts only when it came before the deadline
  struct Request {
    explicit Request(const std::string& origin) : client(origin) {}
    httplib::Client client;
    std::atomic<bool> over{false};
    std::optional<Outcome> outcome;
  };
  auto request = std::make_shared<Request>(parsed->origin);
  // They still end a request that the watch could not stop
  request->client.set_connection_timeout(timeout);
  request->client.set_read_timeout(timeout);
  request->client.set_write_timeout(timeout);
  std::shared_ptr<Link> link = link_;
  link->downloading = true;

  std::thread([link, request, path = parsed->path, deadline] {
    std::string body;
    // An endless or huge answer is cut off at the limit instead of filling the memory
    bool tooLarge = false;
    httplib::Result result = request->client.Get(path, [&](const char* data, size_t length) {
      tooLarge = length > kMaxDocumentBytes - body.size();
      if (!tooLarge) body.append(data, length);
      return !request->over && !tooLarge;
    });
    Outcome outcome;
    if (tooLarge) {
      outcome = TooLarge();
    } else if (result) {
      outcome =
          FromResponse(result->status, result->get_header_value("Retry-After"), std::move(body));
    } else {
      outcome.problem = httplib::to_string(result.error());
    }
    {
      std::lock_guard lock(link->mutex);
      if (Clock::now() >= deadline) return;
      request->outcome = std::move(outcome);
    }
    link->changed.notify_all();
  }).detach();

  std::thread([this, link, request, deadline, timeout, alive = std::weak_ptr<bool>(alive_),
               post = post_, completed = std::move(completed)] {
    std::unique_lock lock(link->mutex);
    link->changed.wait_until(lock, deadline, [&] { return request->outcome || link->clientGone; });
    request->over = true;
    if (!link->clientGone) {
      Outcome outcome;
      if (request->outcome) {
        outcome = std::move(*request->outcome);
      } else {
        outcome.problem = fmt::format("no whole answer within {} ms", timeout.count());
      }
      post([this, alive, outcome = std::move(outcome), completed] {
        if (alive.lock()) Finish(outcome, completed);
      });
    }
    link->downloading = false;
    lock.unlock();
    // Ends a request still reading or writing; one still connecting ends at its own timeout
    request->client.stop();
  }).detach();
}

}  // namespace sdk::remote_config
