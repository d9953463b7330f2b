// Two runs of the game's executable with the same seed and script write byte-identical event
// logs and state dumps: anything that makes the game depend on more than its inputs shows here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a: a short fingerprint to compare and to print
uint64_t Hash(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

TEST(DeterminismTest, SameSeedAndScriptGiveTheSameEventsAndStateByteForByte) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-determinism-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  // A level with imposters and weapons: combat draws on the random generator
  const fs::path script = fs::path(CREW_ESCAPE_PLAYTHROUGH_DIR) / "Level6.script";
  std::string events[2], states[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path own = folder / std::to_string(run);
    fs::create_directories(own);
    test_support::ChildProcess game(
        {CREW_ESCAPE_EXECUTABLE, "--headless", "--seed", "77", "--level", "6", "--data-dir",
         (own / "data").string(), "--script", script.string(), "--events",
         (own / "events.jsonl").string(), "--dump-state", (own / "state.json").string()});
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.Wait(), 0);
    events[run] = Contents(own / "events.jsonl");
    states[run] = Contents(own / "state.json");
  }
  ASSERT_GT(events[0].size(), 1000u) << "the run should have played the level";
  EXPECT_EQ(Hash(events[0]), Hash(events[1]));
  EXPECT_EQ(Hash(states[0]), Hash(states[1]));
  EXPECT_EQ(events[0], events[1]);
  EXPECT_EQ(states[0], states[1]);
  fs::remove_all(folder);
}

}  // namespace
