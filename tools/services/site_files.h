// The browser build's page as the service sends it: each file goes as the compressed copy that
// web/finish_site.py wrote beside it (.br, else .gz) when the browser takes that encoding, so
// the 5 MB of WebAssembly and content travel as under 2 MB. Only the files found in the folder
// are answered this way, by their exact names; anything else is left to the plain file server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tools::services {

struct CompressedFile {
  std::filesystem::path file;
  // The Content-Encoding: "br" or "gzip"
  std::string encoding;
  // The Content-Type of the file it is a copy of
  std::string type;
};

// The copy to send for a GET of `path` ("/crew-escape.wasm"; "/" is index.html) from `site`, for
// a request whose Accept-Encoding is `accepted`; none when there is no such file or copy
std::optional<CompressedFile> FindCompressed(const std::filesystem::path& site,
                                             std::string_view path, std::string_view accepted);

// The Content-Type the page's files are sent with, by their extension
std::string SiteContentType(const std::filesystem::path& file);

}  // namespace tools::services
