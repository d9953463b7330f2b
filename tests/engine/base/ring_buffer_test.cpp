// Tests for the ring of latest items: oldest first, and a full ring reuses its oldest item's place.
#include "engine/base/ring_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Copies the items by index, where 0 is the oldest, so a test can compare the whole order at once.
std::vector<std::string> Items(const RingBuffer<std::string>& ring) {
  std::vector<std::string> items;
  for (size_t i = 0; i < ring.size(); ++i) items.push_back(ring[i]);
  return items;
}

TEST(RingBufferTest, KeepsTheLatestItemsOldestFirst) {
  struct Case {
    int pushed;
    std::vector<std::string> kept;
  };
  // The ring holds 3 items. Four pushes drop "0"; eight pushes go round more than twice and leave
  // "5", "6" and "7".
  const Case cases[] = {
      {0, {}}, {2, {"0", "1"}}, {3, {"0", "1", "2"}}, {4, {"1", "2", "3"}}, {8, {"5", "6", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pushed);
    RingBuffer<std::string> ring(3);
    for (int i = 0; i < c.pushed; ++i) ring.Push() = std::to_string(i);
    EXPECT_EQ(Items(ring), c.kept);
    EXPECT_EQ(ring.empty(), c.kept.empty());
    // An empty ring has no first or last item, so front and back are not called on it.
    if (c.kept.empty()) continue;
    EXPECT_EQ(ring.front(), c.kept.front());
    EXPECT_EQ(ring.back(), c.kept.back());
  }
}

TEST(RingBufferTest, AFullRingHandsOutItsOldestItemToBeFilledIn) {
  RingBuffer<std::string> ring(2);
  // The text is long enough that a std::string usually keeps it in allocated memory, the storage
  // that reuse saves.
  ring.Push() = "a name longer than a short string holds";
  ring.Push() = "b";
  const std::string* oldest = &ring.front();
  // Push hands out the oldest item with its former contents, so a caller must overwrite or clear
  // whatever it does not want to keep.
  std::string& reused = ring.Push();
  EXPECT_EQ(&reused, oldest);
  EXPECT_EQ(reused, "a name longer than a short string holds") << "its storage is still there";
}

}  // namespace
}  // namespace engine
