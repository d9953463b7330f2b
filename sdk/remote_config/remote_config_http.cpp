// The desktop's downloads: cpp-httplib on a worker thread.
#include <httplib.h>

#include "sdk/net/url.h"
#include "sdk/remote_config/remote_config.h"

namespace sdk::remote_config {

void RemoteConfig::StartDownload(const std::string& url, std::function<void(TaskState)> completed) {
  // The worker touches only the download flag, which the client's destructor waits for
  downloading_ = true;
  // The post function, the address and the timeout are captured as copies, so the worker does not
  // read those members while the main thread may be using the client.
  worker_ = std::thread([this, alive = std::weak_ptr<bool>(alive_), post = post_, url,
                         timeout = options_.timeout, completed = std::move(completed)] {
    Outcome outcome;
    if (const std::optional<net::Url> parsed = net::ParseUrl(url); !parsed) {
      outcome.problem = "the address is not a URL";
    } else {
      httplib::Client client(parsed->origin);
      client.set_connection_timeout(timeout);
      client.set_read_timeout(timeout);
      client.set_write_timeout(timeout);
      // The result is empty only when no HTTP answer came; error statuses still go through
      // FromResponse.
      if (httplib::Result result = client.Get(parsed->path)) {
        outcome = FromResponse(result->status, result->get_header_value("Retry-After"),
                               std::move(result->body));
      } else {
        outcome.problem = httplib::to_string(result.error());
      }
    }
    // The client is checked when the posted function runs on the main thread, where Finish may
    // change its state without a lock.
    post([this, alive, outcome = std::move(outcome), completed] {
      if (alive.lock()) Finish(outcome, completed);
    });
    // Cleared after the post, so whoever sees false knows the completion is already queued.
    downloading_ = false;
  });
}

}  // namespace sdk::remote_config
