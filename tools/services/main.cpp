// crew-escape-services: the development service for remote configuration and analytics.
// Serves until SIGINT or SIGTERM.
#include <fmt/format.h>
#include <signal.h>

#include <CLI/CLI.hpp>

#include "tools/services/service_server.h"

int main(int argc, char** argv) {
  tools::services::ServiceOptions options;
  CLI::App cli{"Serves remote configuration to Crew Escape and collects its analytics."};
  cli.add_option("--config", options.configFile, "The remote-configuration JSON document")
      ->required();
  cli.add_option("--db", options.databaseFile, "SQLite file the collected events go to")
      ->required();
  cli.add_option("--host", options.host, "Address to listen on")->capture_default_str();
  cli.add_option("--port", options.port, "Port to listen on; 0 picks a free one")
      ->capture_default_str();
  cli.add_option("--site", options.siteFolder, "A folder to serve under / (the browser build)");
  // Returns from main on --help or bad arguments, before anything has been started.
  CLI11_PARSE(cli, argc, argv);

  // The signals are taken on this thread, so the server stops in order
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server starts, because new threads inherit the mask. Otherwise a signal
  // could reach a server thread and end the process by its default action; sigwait also needs the
  // signals blocked.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  tools::services::ServiceServer server(options);
  if (!server.Start()) {
    fmt::print(stderr, "crew-escape-services: {}\n", server.error());
    return 1;
  }
  // Printed only after Start, since with port 0 the real port is not known earlier.
  fmt::print("remote config: {}\ncollector:     {}\n", server.ConfigUrl(), server.CollectUrl());
  if (!options.siteFolder.empty()) {
    fmt::print("page:          http://{}:{}/\n", options.host, server.port());
  }
  // Output to a pipe or file is buffered, and the process now waits, so a reader would not see the
  // addresses without this.
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
