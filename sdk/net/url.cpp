/*
 * Sorts an address by its scheme prefix, matched in lower case only, and cuts it into origin and
 * path; a file address keeps only its path.
 */
#include "sdk/net/url.h"

namespace sdk::net {

std::optional<Url> ParseUrl(std::string_view text) {
  constexpr std::string_view kFile = "file://";
  if (text.starts_with(kFile)) {
    std::string_view path = text.substr(kFile.size());
    if (path.empty()) return std::nullopt;
    return Url{Url::Scheme::File, {}, std::string(path)};
  }
  Url url;
  std::string_view rest;
  if (text.starts_with("http://")) {
    rest = text.substr(7);
  } else if (text.starts_with("https://")) {
    url.scheme = Url::Scheme::Https;
    rest = text.substr(8);
  } else {
    return std::nullopt;
  }
  const size_t slash = rest.find('/');
  const std::string_view host = rest.substr(0, slash);
  if (host.empty() || host.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
  // The size difference is the length of the scheme prefix. After it, host:81/c?d=1 gives an
  // origin ending in host:81 and the path /c?d=1; without a slash the path is "/".
  url.origin = std::string(text.substr(0, text.size() - rest.size())) + std::string(host);
  url.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  return url;
}

}  // namespace sdk::net
