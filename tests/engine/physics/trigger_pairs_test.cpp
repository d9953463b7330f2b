// Tests for the trigger pair bookkeeping: pairs given twice or either way round count once, the
// pairs that began and ended come in the order of their colliders' ids, a forgotten collider's
// pairs end unreported, and random steps of many pairs agree with set differences.
#include "engine/physics/trigger_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics_entries.h"

namespace engine {
namespace {

using Ids = std::vector<std::pair<uint64_t, uint64_t>>;

// Feeds lists of touching pairs to TriggerPairs::Update and compares the entered and exited pairs
// it returns, as ids, with the expected ones. The fixture owns the collider entries, and a pair
// only points at them. One TriggerPairs lives through a whole test, so every Update is judged
// against what the earlier calls left behind.
class TriggerPairsTest : public ::testing::Test {
 protected:
  TriggerPairsTest() {
    // Ids in another order than the entries' addresses
    for (size_t i = 0; i < entries.size(); ++i) entries[i].id = 1000 - 7 * i;
  }
  // Keeps the order of its arguments, so P(0, 1) and P(1, 0) reach Update as different inputs for
  // the same pair.
  TriggerPairs::Pair P(size_t a, size_t b) { return {&entries[a], &entries[b]}; }
  // Keeps the order of the list and of the ids within a pair, so comparing the result checks the
  // ordering too.
  static Ids IdsOf(const std::vector<TriggerPairs::Pair>& pairs) {
    Ids ids;
    for (const auto& pair : pairs) ids.emplace_back(pair.first->id, pair.second->id);
    return ids;
  }

  // Declared before the bookkeeping, so the entries outlive it.
  std::array<ColliderEntry, 100> entries;
  TriggerPairs pairs;
};

TEST_F(TriggerPairsTest, PairsCountOnceAndChangesComeInTheOrderOfIds) {
  // Five inputs make three pairs. Ids fall by 7 per index from 1000, so entries 5 and 4 have 965
  // and 972 and come first, with the smaller id leading in each pair.
  auto changes = pairs.Update({P(0, 1), P(1, 0), P(2, 3), P(0, 1), P(5, 4)});
  EXPECT_EQ(IdsOf(changes.entered), (Ids{{965, 972}, {979, 986}, {993, 1000}}));
  EXPECT_TRUE(changes.exited.empty());

  changes = pairs.Update({P(3, 2), P(1, 0), P(4, 5)});
  EXPECT_TRUE(changes.entered.empty()) << "the same pairs, the other way round";
  EXPECT_TRUE(changes.exited.empty());

  // Pairs 0-1 and 4-5 are left out and so end, 2-3 carries on unreported, and 6-0 is new.
  changes = pairs.Update({P(6, 0), P(3, 2)});
  EXPECT_EQ(IdsOf(changes.entered), (Ids{{958, 1000}}));
  EXPECT_EQ(IdsOf(changes.exited), (Ids{{965, 972}, {993, 1000}}));

  // Without this the next Update, which lacks pair 2-3, would report it as exited.
  pairs.Forget(&entries[2]);
  changes = pairs.Update({P(6, 0)});
  EXPECT_TRUE(changes.entered.empty());
  EXPECT_TRUE(changes.exited.empty()) << "a forgotten collider's pair ends unreported";

  changes = pairs.Update({});
  EXPECT_EQ(IdsOf(changes.exited), (Ids{{958, 1000}}));
}

TEST_F(TriggerPairsTest, RandomStepsAgreeWithSetDifferences) {
  std::mt19937 random(3);
  std::uniform_int_distribution<size_t> pick(0, entries.size() - 1);
  std::set<std::pair<uint64_t, uint64_t>> before;
  for (int step = 0; step < 50; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::vector<TriggerPairs::Pair> touching;
    std::set<std::pair<uint64_t, uint64_t>> now;
    // Every seventh step touches nothing, which ends all pairs at once. The others draw from 1 to
    // 1981 picks, many of them repeated, out of 4950 possible pairs.
    const size_t count = step % 7 == 6 ? 0 : 1 + pick(random) * 20;
    for (size_t i = 0; i < count; ++i) {
      const size_t a = pick(random), b = pick(random);
      if (a == b) continue;
      touching.push_back(P(a, b));
      // Storing the smaller id first makes both orders of a pair one element. The set is also
      // sorted, as set_difference requires, so its output has the order that Update must return.
      now.emplace(std::min(entries[a].id, entries[b].id), std::max(entries[a].id, entries[b].id));
    }
    Ids entered, exited;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(entered));
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                        std::back_inserter(exited));
    const auto& changes = pairs.Update(touching);
    EXPECT_EQ(IdsOf(changes.entered), entered);
    EXPECT_EQ(IdsOf(changes.exited), exited);
    before = std::move(now);
  }
}

}  // namespace
}  // namespace engine
