// Tests for MemoryPool: preloading, reuse with reset, and concurrent use.
#include "core/pool/memory_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace pool_test {
namespace {

using Orvane::Core::Runtime::Pool::IPoolable;
using Orvane::Core::Runtime::Pool::MemoryPool;

std::atomic<int> constructed{0};

class Bullet : public IPoolable {
 public:
  Bullet() { ++constructed; }
  void Reset() override {
    ++resets;
    damage = 0;
  }

  int damage = 0;
  int resets = 0;
};

class MemoryPoolTest : public ::testing::Test {
 protected:
  MemoryPoolTest() { constructed = 0; }
};

TEST_F(MemoryPoolTest, PreloadedItemsComeFirstThenNewOnes) {
  MemoryPool<Bullet> pool(4);
  EXPECT_EQ(constructed, 4);
  std::vector<std::unique_ptr<Bullet>> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(pool.Get());
  EXPECT_EQ(constructed, 4);
  taken.push_back(pool.Get());
  EXPECT_EQ(constructed, 5);
  std::set<Bullet*> distinct;
  for (const auto& item : taken) distinct.insert(item.get());
  EXPECT_EQ(distinct.size(), 5u);
}

TEST_F(MemoryPoolTest, NoPreloadWithoutAPositiveCount) {
  for (int count : {0, -3}) {
    SCOPED_TRACE(count);
    constructed = 0;
    MemoryPool<Bullet> pool(count);
    EXPECT_EQ(constructed, 0);
    EXPECT_NE(pool.Get(), nullptr);
    EXPECT_EQ(constructed, 1);
  }
}

TEST_F(MemoryPoolTest, AFreedItemIsResetAndHandedOutAgain) {
  MemoryPool<Bullet> pool(1);
  std::unique_ptr<Bullet> item = pool.Get();
  item->damage = 9;
  Bullet* raw = item.get();
  pool.Free(std::move(item));
  pool.Free(nullptr);

  std::unique_ptr<Bullet> again = pool.Get();
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->damage, 0);
  EXPECT_EQ(again->resets, 1);
  // The pool keeps every freed item, beyond the preload count
  pool.Free(std::move(again));
  pool.Free(std::make_unique<Bullet>());
  constructed = 0;
  auto first = pool.Get();
  auto second = pool.Get();
  EXPECT_EQ(constructed, 0);
}

TEST_F(MemoryPoolTest, ConcurrentUseNeverHandsOneItemToTwoHolders) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  MemoryPool<Bullet> pool(2);
  std::atomic<bool> shared{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::unique_ptr<Bullet> item = pool.Get();
        // Each holder marks its item; a mark already there means another holder has it
        if (item->damage != 0) shared = true;
        item->damage = 1;
        pool.Free(std::move(item));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(shared);
  // A new item is made only while every item is held, so never more than the threads
  EXPECT_LE(constructed, kThreads);
}

}  // namespace
}  // namespace pool_test
