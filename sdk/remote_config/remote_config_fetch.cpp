// A browser page's downloads: the browser's fetch, which calls back on the main thread. The page
// has no threads, and its origin is the only one it may ask.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "sdk/net/url.h"
#include "sdk/remote_config/remote_config.h"

namespace sdk::remote_config {
namespace {

// Lives on the heap because the browser answers long after StartDownload has returned; Ended gets
// it back through userData and frees it.
struct Request {
  std::weak_ptr<bool> alive;
  std::function<void(emscripten_fetch_t*)> done;
};

// The value of one header of the answer, empty when it has none
std::string Header(emscripten_fetch_t* fetch, std::string_view name) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  // The extra byte is for the terminator that the call below writes after the headers.
  std::string headers(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
  for (size_t start = 0; start < length;) {
    size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = length;
    std::string_view line(headers.data() + start, end - start);
    // The length test comes first so that the index stays inside the line, and the colon test
    // keeps a longer header with the same beginning from matching. Header names ignore case. For
    // "Retry-After", the line "retry-after: 120\r" loses its first 12 characters, then the space
    // and the "\r", and gives "120".
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.data(), name.data(), name.size()) == 0) {
      line.remove_prefix(name.size() + 1);
      while (!line.empty() && (line.front() == ' ' || line.back() == '\r' || line.back() == ' ')) {
        line.front() == ' ' ? line.remove_prefix(1) : line.remove_suffix(1);
      }
      return std::string(line);
    }
    start = end + 1;
  }
  return {};
}

// Both success and failure end here, exactly once per request. `done` captures the client, so it
// runs only while the client lives; the request and the fetch are released either way.
void Ended(emscripten_fetch_t* fetch) {
  auto* request = static_cast<Request*>(fetch->userData);
  if (request->alive.lock()) request->done(fetch);
  delete request;
  emscripten_fetch_close(fetch);
}

}  // namespace

void RemoteConfig::StartDownload(const std::string& url, std::function<void(TaskState)> completed) {
  if (!net::ParseUrl(url)) {
    Outcome outcome;
    outcome.problem = "the address is not a URL";
    Deliver([this, outcome, completed = std::move(completed)] { Finish(outcome, completed); });
    return;
  }
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned long>(options_.timeout.count());
  attributes.userData =
      new Request{alive_, [this, completed](emscripten_fetch_t* fetch) {
                    // The browser has the whole answer before it calls back, and closing a
                    // fetch midway leaves its request running: an answer over the limit is
                    // refused, not cut off. One byte past the limit tells FromResponse so.
                    const size_t kept = std::min<size_t>(fetch->numBytes, kMaxDocumentBytes + 1);
                    Outcome outcome;
                    if (fetch->status == 0) {
                      outcome.problem = "the service cannot be reached";
                    } else {
                      outcome = FromResponse(fetch->status, Header(fetch, "Retry-After"),
                                             std::string(fetch->data, kept));
                    }
                    Deliver([this, outcome, completed] { Finish(outcome, completed); });
                  }};
  attributes.onsuccess = Ended;
  attributes.onerror = Ended;
  emscripten_fetch(&attributes, url.c_str());
}

}  // namespace sdk::remote_config
