/*
 * Runs the HTTP server. Start opens the event store, registers the handlers and binds the port,
 * and only then starts the thread that listens, so the handlers find events_ set. With a site
 * folder, a request first meets the pre-routing handler, where SendCompressed may answer it; what
 * that declines goes on through httplib's usual routing.
 */
#include "tools/services/service_server.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "tools/services/collect_request.h"
#include "tools/services/site_files.h"

namespace tools::services {
namespace {

// The body is read through to its end but kept only up to the limit, so that a chunked or
// compressed one is bounded too and the connection's next request starts where this one ends
CollectAnswer AnswerPost(CollectedEvents& events, const httplib::Request& request,
                         const httplib::Response& response, const httplib::ContentReader& reader) {
  // httplib hands a form over through a pair of receivers of its own; both discard what they get,
  // so the body is still consumed before the refusal.
  if (request.is_multipart_form_data()) {
    reader([](const httplib::MultipartFormData&) { return true; },
           [](const char*, size_t) { return true; });
    return {400, "expected a JSON body, not a form"};
  }
  std::string body;
  bool tooLarge = false;
  const bool read = reader([&](const char* data, size_t size) {
    // Once set, the flag stays set, so a small later chunk is not appended after a gap. With
    // 1048570 bytes kept, a chunk of 6 still fits the limit of 1048576 and a chunk of 7 does not.
    tooLarge = tooLarge || body.size() + size > kMaxBodyBytes;
    if (!tooLarge) body.append(data, size);
    return true;
  });
  // A declared length over the limit httplib skips itself, answering 413
  if (tooLarge || response.status == 413) return BodyTooLarge();
  // Tested after the size, because a body that httplib skipped for its length also makes the
  // reader return false.
  if (!read) return {400, "the body was cut short"};
  return AnswerCollect(events, body);
}

}  // namespace

// Each return of false comes before the response is changed, so the file server starts from an
// untouched one.
bool ServiceServer::SendCompressed(const httplib::Request& request,
                                   httplib::Response& response) const {
  // A range of a compressed copy is not a range of the file
  if (request.method != "GET" || request.has_header("Range")) return false;
  // A request without Accept-Encoding passes an empty text here, which matches no encoding.
  const std::optional<CompressedFile> found = FindCompressed(
      options_.siteFolder, request.path, request.get_header_value("Accept-Encoding"));
  if (!found) return false;
  std::ifstream file(found->file, std::ios::binary);
  if (!file) return false;
  // httplib calls the provider after this method has returned, so the lambda shares ownership of
  // the bytes to keep them alive until the response is done.
  auto body = std::make_shared<std::string>(std::istreambuf_iterator<char>(file),
                                            std::istreambuf_iterator<char>());
  response.set_header("Content-Encoding", found->encoding);
  // Tells caches that the answer depends on the request's Accept-Encoding, so a compressed copy is
  // not given to a client that did not ask for one.
  response.set_header("Vary", "Accept-Encoding");
  // Repeats the mount point's header, which this answer bypasses.
  response.set_header("Cache-Control", "no-cache");
  // Given with its length, the content goes as it is: httplib compresses only bodies it holds
  response.set_content_provider(body->size(), found->type,
                                [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                  return sink.write(body->data() + offset, length);
                                });
  return true;
}

ServiceServer::ServiceServer(ServiceOptions options) : options_(std::move(options)) {}

// Destroying a std::thread that is still joinable ends the program, so it is joined first.
ServiceServer::~ServiceServer() {
  Stop();
}

bool ServiceServer::Start() {
  events_ = std::make_unique<CollectedEvents>(options_.databaseFile);
  if (!events_->error().empty()) {
    error_ = fmt::format("{}: {}", options_.databaseFile.string(), events_->error());
    return false;
  }
  server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
    std::ifstream file(options_.configFile, std::ios::binary);
    if (!file) {
      response.status = 404;
      response.set_content("no remote configuration file", "text/plain");
      return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    response.set_content(text.str(), "application/json");
  });
  // Covers bodies that declare their length; AnswerPost counts the bytes of the others as they
  // arrive.
  server_.set_payload_max_length(kMaxBodyBytes);
  server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& reader) {
    const CollectAnswer answer = AnswerPost(*events_, request, response, reader);
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
  });
  if (!options_.siteFolder.empty()) {
    server_.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
          return SendCompressed(request, response) ? httplib::Server::HandlerResponse::Handled
                                                   : httplib::Server::HandlerResponse::Unhandled;
        });
    // httplib wants the extension without its dot, while SiteContentType reads it from a file
    // name: "wasm" is asked as "file.wasm" and gives "application/wasm". Both ways of serving a
    // file thus send the same type.
    for (const char* extension : {"wasm", "webmanifest", "js"}) {
      server_.set_file_extension_and_mimetype_mapping(
          extension, SiteContentType(std::string("file.") + extension));
    }
    // Checked again at every load: the service worker keeps the page for offline play
    if (!server_.set_mount_point("/", options_.siteFolder.string(),
                                 {{"Cache-Control", "no-cache"}})) {
      error_ = fmt::format("{} is not a folder to serve", options_.siteFolder.string());
      return false;
    }
  }
  // Both ways of binding end in one value: the port in use, or -1 on failure. A fixed 8787 stays
  // 8787 when the bind succeeds, and 0 becomes the port that was picked.
  port_ = options_.port == 0
              ? server_.bind_to_any_port(options_.host)
              : (server_.bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port_ <= 0) {
    error_ = fmt::format("cannot listen on {}:{}", options_.host, options_.port);
    return false;
  }
  // Binding has been done by now, so a port already taken is reported by Start and port_ is known
  // before the thread runs.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  return true;
}

void ServiceServer::Stop() {
  // Nothing to do when Start failed or was not called, or when an earlier Stop has already joined
  // the thread.
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

// Uses the bound port, not the requested one, so the address is usable only after Start has
// succeeded.
std::string ServiceServer::ConfigUrl() const {
  return fmt::format("http://{}:{}/config", options_.host, port_);
}

std::string ServiceServer::CollectUrl() const {
  return fmt::format("http://{}:{}/collect", options_.host, port_);
}

}  // namespace tools::services
