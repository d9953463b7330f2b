// Content that would exhaust the stack, the memory or the loader's time is refused with an error
// naming the file and the object, and the loader goes on.
#include "engine/scene/content_limits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ContentLimitsTest : public ::testing::Test {
 protected:
  // The process id and the test's name give every test its own folder. It is removed first because
  // a run that was cut short could have left files under the same id.
  ContentLimitsTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-limits-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~ContentLimitsTest() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed when the statement ends, so the file is complete before a
    // world reads it.
    std::ofstream(folder_ / (name + ".json"), std::ios::binary) << text;
  }

  // The world is made after the files: it indexes its content folder when it starts
  World& MakeWorld() {
    world_ = std::make_unique<World>(WorldSettings{.contentDir = folder_, .dataDir = {}});
    return *world_;
  }

  // Needs MakeWorld() first, as world_ is null until then. Null means either that the template did
  // not load or that the world refused to build it.
  GameObject* Instantiate(const std::string& name) {
    auto* source = world_->resources().Load<Template>(name);
    return source ? world_->Instantiate(*source) : nullptr;
  }

  std::string File(const std::string& name) const { return (folder_ / (name + ".json")).string(); }

  // Declared before world_, so it already captures when the world is made and is still there when
  // the world is destroyed.
  LogCapture log_;
  fs::path folder_;
  std::unique_ptr<World> world_;
};

// {"name": "N", "children": [ ... ]} nested `depth` times
std::string NestedChildren(int depth) {
  // A depth of 2 gives N, N and Leaf: one object more than the depth. The second loop closes each
  // array and object the first one opened.
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST_F(ContentLimitsTest, ADeepHierarchyIsCutAtTheLimitWithAnError) {
  Write("Deep", R"({"template": )" + NestedChildren(100) + "}");
  MakeWorld();
  GameObject* root = Instantiate("Deep");
  ASSERT_NE(root, nullptr);
  // 101 objects are asked for and the top 64 are kept. The single error shows that the loader
  // stops at the cut instead of reporting each level below it.
  EXPECT_EQ(world_->Objects(true).size(), static_cast<size_t>(limits::kHierarchyDepth));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, File("Deep") + ": N/N/N/"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "nest more than 64 deep"));
}

TEST_F(ContentLimitsTest, AChainOfInstancesIsCutAtTheLimitWithAnError) {
  // Each template's root is an instance of the next: no hierarchy, only recursion
  for (int i = 0; i < 200; ++i) {
    // Link0 names Link1, and so on up to Link199, which names the plain object in Link200.
    Write("Link" + std::to_string(i),
          R"({"template": {"instance": "Link)" + std::to_string(i + 1) + R"("}})");
  }
  Write("Link200", R"({"template": {"name": "End"}})");
  MakeWorld();
  // Unlike the deep hierarchy there is nothing to keep: every link stands for the root itself, so
  // cutting the chain leaves no object.
  EXPECT_EQ(Instantiate("Link0"), nullptr);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  // Link0 to Link63 fill the 64 levels, which makes Link64 the first file refused and the one the
  // error names.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, File("Link64") + ": (top level): objects and "
                                                              "template instances nest more "
                                                              "than 64 deep"));
}

TEST_F(ContentLimitsTest, TemplatesThatContainEachOtherAreRefused) {
  Write("Ping", R"({"template": {"name": "Ping", "children": [{"instance": "Pong"}]}})");
  Write("Pong", R"({"template": {"name": "Pong", "children": [{"instance": "Ping"}]}})");
  MakeWorld();
  GameObject* root = Instantiate("Ping");
  ASSERT_NE(root, nullptr);
  // Ping and the Pong inside it are built; only the second Ping is refused, and the error spells
  // out the whole circle.
  EXPECT_EQ(world_->Objects(true).size(), 2u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, File("Pong") + ": Ping/Pong: instance: 'Ping' would "
                                                            "contain itself (Ping > Pong > Ping)"));
}

TEST_F(ContentLimitsTest, InstancesThatMultiplyStopAtTheObjectLimit) {
  // Ten of the next in each: 10^6 objects from six small files
  for (int i = 0; i < 6; ++i) {
    std::string children;
    for (int c = 0; c < 10; ++c) {
      // A comma goes before each entry but the first, which keeps the array valid JSON.
      children +=
          (c ? "," : "") + std::string(R"({"instance": "Ten)") + std::to_string(i + 1) + R"("})";
    }
    Write("Ten" + std::to_string(i),
          R"({"template": {"name": "T", "children": [)" + children + "]}}");
  }
  Write("Ten6", R"({"template": {"name": "Leaf"}})");
  MakeWorld();
  ASSERT_NE(Instantiate("Ten0"), nullptr);
  // With the levels in between, the full tree would have 1,111,111 objects. It is only seven
  // levels deep, so the depth limit does not stop it and the object limit has to. The objects made
  // up to that point stay.
  EXPECT_EQ(world_->Objects(true).size(), static_cast<size_t>(limits::kObjectsPerBuild));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "makes more than 50000 objects"));
}

TEST_F(ContentLimitsTest, FilesThatAreTooLargeOrNotFilesAreRefusedWithoutBlocking) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"Huge",
       [](const fs::path& file) {
         // The name alone is as long as the limit, so the JSON around it takes the file just over.
         // The stream closes when the lambda returns, before the file is loaded.
         std::ofstream out(file, std::ios::binary);
         out << R"({"template": {"name": ")";
         out << std::string(limits::kContentFileBytes, 'x') << R"("}})";
       },
       "bytes, more than the 8388608 allowed"},
      // A named pipe with no writer: opening it for reading would wait for ever
      {"Pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "it is not a regular file"},
      {"Folder", [](const fs::path& file) { fs::create_directory(file); },
       "it is a folder, not a file"},
  };
  // Made before the files here, so that each one is first met by the direct load below and not
  // while the world indexes its folder.
  MakeWorld();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's messages, and for the first case the error about the empty
    // content folder.
    log_.Clear();
    const fs::path file = folder_ / (c.name + ".json");
    c.make(file);
    EXPECT_EQ(world_->resources().LoadContentFile(file), nullptr);
    // All three cases share this opening with the file's path; the next check looks for the reason
    // that belongs to the case.
    EXPECT_TRUE(log_.Contains(LogLevel::Error, file.string() + ": the file cannot be read: "));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.problem));
  }
}

TEST_F(ContentLimitsTest, AnEmptyContentFolderAndAMissingSceneNameTheFolder) {
  MakeWorld();
  // Logged while the world is being made, with no lookup needed to bring it out.
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "Content folder " + folder_.string() + " holds no content"));
  // A build index can only be resolved through BuildSettings. Without that content the call
  // returns null and the error names the folder that was searched.
  EXPECT_EQ(world_->scenes().LoadScene(1), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "Scene with build index 1 cannot be loaded: there is no BuildSettings "
                            "content (content folder " +
                                folder_.string() + ")"));
}

}  // namespace
}  // namespace engine
