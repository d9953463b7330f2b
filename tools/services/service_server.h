// crew-escape-services: GET /config answers the remote-configuration document (the file is read
// again for every request, so an edit shows at the next game start); POST /collect stores an
// analytics batch in the SQLite file, whole or not at all (collect_request.h has its answers). With
// a site folder it serves the browser build's page too, which then reaches both at its own origin,
// its files compressed where the page's build left compressed copies (site_files.h).
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tools/services/collected_events.h"

namespace tools::services {

struct ServiceOptions {
  std::filesystem::path configFile;
  std::filesystem::path databaseFile;
  std::string host = "127.0.0.1";
  // 0 picks a free port
  int port = 8787;
  // Files served under / (the browser build's page); empty for none
  std::filesystem::path siteFolder;
};

class ServiceServer {
 public:
  explicit ServiceServer(ServiceOptions options);
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Binds and serves on a thread; false, with `error()` set, when it cannot
  bool Start();
  void Stop();
  int port() const { return port_; }
  const std::string& error() const { return error_; }
  std::string ConfigUrl() const;
  std::string CollectUrl() const;

 private:
  // Answers a GET of a page file that has a compressed copy the browser takes; false to leave
  // the request to the file server
  bool SendCompressed(const httplib::Request& request, httplib::Response& response) const;

  ServiceOptions options_;
  std::unique_ptr<CollectedEvents> events_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string error_;
};

}  // namespace tools::services
