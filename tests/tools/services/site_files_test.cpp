// The page as the development service sends it: each file as the compressed copy beside it that
// the browser takes, else as it is; nothing outside the folder is reached by a request's path.
#include "tools/services/site_files.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tools/services/service_server.h"

namespace {

namespace fs = std::filesystem;

// Runs the service on a small site whose files hold plain words in place of real compressed data,
// so that the body of an answer tells which file was sent.
class SiteFilesTest : public ::testing::Test {
 protected:
  SiteFilesTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-site-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(folder_);
    fs::create_directories(Site());
    Write(Site() / "crew-escape.wasm", "wasm");
    Write(Site() / "crew-escape.wasm.br", "wasm as brotli");
    Write(Site() / "crew-escape.wasm.gz", "wasm as gzip");
    Write(Site() / "index.html", "<p>page</p>");
    Write(Site() / "index.html.gz", "page as gzip");
    Write(Site() / "icon-192.png", "picture");
    // Beside the site, where no request may reach
    Write(folder_ / "secret", "secret");
    // A compressed copy too, so that a path leading outside would also be caught if only the
    // lookup of copies followed it.
    Write(folder_ / "secret.gz", "secret as gzip");
    tools::services::ServiceOptions options;
    options.configFile = folder_ / "remote.json";
    options.databaseFile = folder_ / "collected.db";
    options.port = 0;
    options.siteFolder = Site();
    server_ = std::make_unique<tools::services::ServiceServer>(options);
    // EXPECT_TRUE because a constructor cannot hold ASSERT_TRUE, which returns from the function.
    EXPECT_TRUE(server_->Start()) << server_->error();
  }
  ~SiteFilesTest() override {
    server_.reset();
    fs::remove_all(folder_);
  }

  fs::path Site() const { return folder_ / "site"; }
  static void Write(const fs::path& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the service starts.
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path folder_;
  std::unique_ptr<tools::services::ServiceServer> server_;
};

TEST_F(SiteFilesTest, EachFileGoesAsTheCompressedCopyTheBrowserTakes) {
  // An empty `accepted` means the test adds no Accept-Encoding, and an empty `encoding` that the
  // answer should name none. For a 404 the last three fields are not compared.
  struct Case {
    const char* path;
    const char* accepted;
    int status;
    const char* body;
    const char* encoding;
    const char* type;
  };
  // Brotli is expected over gzip even where the browser lists gzip first. The icon has no copies
  // and goes as it is. %2e%2e is ".." once decoded, so both spellings of the way out are tried.
  for (const Case& entry : {
           Case{"/crew-escape.wasm", "gzip, deflate, br", 200, "wasm as brotli", "br",
                "application/wasm"},
           Case{"/crew-escape.wasm", "gzip", 200, "wasm as gzip", "gzip", "application/wasm"},
           Case{"/crew-escape.wasm", "", 200, "wasm", "", "application/wasm"},
           // index.html has only a gzip copy
           Case{"/", "br, gzip", 200, "page as gzip", "gzip", "text/html"},
           Case{"/index.html", "", 200, "<p>page</p>", "", "text/html"},
           Case{"/icon-192.png", "br, gzip", 200, "picture", "", "image/png"},
           Case{"/../secret", "gzip", 404, "", "", ""},
           Case{"/%2e%2e/secret", "gzip", 404, "", "", ""},
           Case{"/missing.wasm", "br", 404, "", "", ""},
       }) {
    SCOPED_TRACE(std::string(entry.path) + " accepting '" + entry.accepted + "'");
    httplib::Client client("127.0.0.1", server_->port());
    // The client would otherwise try to unpack the words as brotli or gzip and fail.
    client.set_decompress(false);
    httplib::Headers headers;
    if (*entry.accepted) headers.emplace("Accept-Encoding", entry.accepted);
    const httplib::Result answer = client.Get(entry.path, headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, entry.status);
    // Stands before the early continue so that refusals are checked too; it matches the text of
    // both secret files.
    EXPECT_EQ(answer->body.find("secret"), std::string::npos);
    if (entry.status != 200) continue;
    EXPECT_EQ(answer->body, entry.body);
    // An absent header reads as an empty string, which is what the uncompressed cases expect.
    EXPECT_EQ(answer->get_header_value("Content-Encoding"), entry.encoding);
    EXPECT_EQ(answer->get_header_value("Content-Type"), entry.type);
    // The browser may keep a copy but must ask the service again before it uses it.
    EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-cache");
  }
}

}  // namespace
