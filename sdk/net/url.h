// The parts of a service address the SDKs reach: http, https or a local file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk::net {

struct Url {
  enum class Scheme { Http, Https, File };
  Scheme scheme = Scheme::Http;
  // "http://host:port" for the HTTP client; empty for a file
  std::string origin;
  // The request path with its query, or the file's path
  std::string path;
};

// Nullopt for anything but http://, https:// or file:// with a host or a path
std::optional<Url> ParseUrl(std::string_view text);

}  // namespace sdk::net
