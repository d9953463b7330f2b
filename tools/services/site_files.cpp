/*
 * Chooses the compressed copy and the content type for a page file. FindCompressed looks for the
 * requested name among the folder's entries, then for a copy beside it in an encoding the request
 * accepts. A folder that cannot be opened lists nothing and so yields no copy.
 */
#include "tools/services/site_files.h"

#include <system_error>

namespace tools::services {

// The comparison is case-sensitive, so ".PNG" gets the general binary type.
std::string SiteContentType(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html";
  if (extension == ".js") return "text/javascript";
  if (extension == ".wasm") return "application/wasm";
  if (extension == ".json") return "application/json";
  if (extension == ".webmanifest") return "application/manifest+json";
  if (extension == ".png") return "image/png";
  return "application/octet-stream";
}

std::optional<CompressedFile> FindCompressed(const std::filesystem::path& site,
                                             std::string_view path, std::string_view accepted) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  // "/a/b.js" becomes "a/b.js", which equals no single file name and so finds nothing.
  const std::string_view name = path == "/" ? std::string_view("index.html") : path.substr(1);
  // A name straight in the folder, matched against the folder's own listing: no path of the
  // request's reaches the file system
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(site, error)) {
    if (entry.path().filename() != name || !entry.is_regular_file(error)) continue;
    // The order is the preference: with both accepted and both copies present, br wins.
    for (const auto& [suffix, encoding] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
      if (accepted.find(encoding) == std::string_view::npos) continue;
      std::filesystem::path copy = entry.path();
      copy += suffix;
      if (std::filesystem::is_regular_file(copy, error)) {
        // The type comes from the original's name, since the copy's own extension would be ".br"
        // or ".gz".
        return CompressedFile{copy, encoding, SiteContentType(entry.path())};
      }
    }
    // File names are unique within a folder, so no later entry can match.
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tools::services
