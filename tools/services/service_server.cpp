/*
 * Serves a configuration file and collects posted events over HTTP, optionally with a static
 * folder. Start opens the database, sets the routes, binds the port and only then runs the accept
 * loop on its own thread. The handlers use options_ and events_, which must stay in place until
 * Stop has joined that thread.
 */
#include "tools/services/service_server.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace tools::services {

ServiceServer::ServiceServer(ServiceOptions options) : options_(std::move(options)) {}

ServiceServer::~ServiceServer() {
  Stop();
}

bool ServiceServer::Start() {
  // Comes first, so an unusable database is reported before any port is taken.
  events_ = std::make_unique<CollectedEvents>(options_.databaseFile);
  if (!events_->error().empty()) {
    error_ = fmt::format("{}: {}", options_.databaseFile.string(), events_->error());
    return false;
  }
  server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
    // Read anew for each request, so an edited file is served without a restart.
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
  server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
    const nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
    // Text that is not JSON gets the same -1 as a batch of the wrong shape, so both end in the 400
    // below.
    const int stored = batch.is_discarded() ? -1 : events_->Store(batch);
    if (stored < 0) {
      response.status = 400;
      response.set_content("expected {\"events\": [{\"id\", \"source\", ...}]}", "text/plain");
      return;
    }
    // A batch that arrives again still succeeds, with a stored count of 0.
    response.set_content(nlohmann::json{{"stored", stored}}.dump(), "application/json");
  });
  if (!options_.siteFolder.empty()) {
    // Browsers compile WebAssembly while it streams only if it comes with this type.
    server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    if (!server_.set_mount_point("/", options_.siteFolder.string())) {
      error_ = fmt::format("{} is not a folder to serve", options_.siteFolder.string());
      return false;
    }
  }
  // Port 0 yields whichever port was free; a fixed port yields itself, or -1 when it can't be
  // bound.
  port_ = options_.port == 0
              ? server_.bind_to_any_port(options_.host)
              : (server_.bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port_ <= 0) {
    error_ = fmt::format("cannot listen on {}:{}", options_.host, options_.port);
    return false;
  }
  // Binding is already done, so its failure could be returned from Start, and early connections
  // wait for the loop.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  return true;
}

void ServiceServer::Stop() {
  // Nothing to do if the thread was never started or has been joined, so the destructor may follow
  // an explicit Stop.
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::string ServiceServer::ConfigUrl() const {
  // Uses the bound port, as the one in the options may be 0.
  return fmt::format("http://{}:{}/config", options_.host, port_);
}

std::string ServiceServer::CollectUrl() const {
  return fmt::format("http://{}:{}/collect", options_.host, port_);
}

}  // namespace tools::services
