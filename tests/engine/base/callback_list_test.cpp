// Tests for the callback list: a call reaches the entries present when it began, whatever its
// callbacks add or remove meanwhile, and the list keeps the order entries were added in.
#include "engine/base/callback_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Records which callbacks a call reaches, and in what order, while those callbacks change the list
// under it. Named adds an entry that appends its name to `heard` and then runs an optional action;
// its key is the address Owner gives for that name, with slot 0. Call empties `heard`, invokes the
// list once and returns the names. Many tests call twice: the first result shows whom the running
// call reached, the second what its changes left behind.
class CallbackListTest : public ::testing::Test {
 protected:
  // Adds an entry that records its name, then does `also`
  void Named(const std::string& name, const std::function<void()>& also = {}) {
    // The name and action are captured by copy because the entry outlives this function's
    // arguments.
    list.Add(Owner(name), 0, [this, name, also] {
      heard.push_back(name);
      if (also) also();
    });
  }
  // One address per name, standing for the entry's owner
  const void* Owner(const std::string& name) { return &owners[name]; }
  // Invokes once and returns who was reached
  std::vector<std::string> Call() {
    heard.clear();
    list.Invoke();
    return heard;
  }

  // A map keeps its elements in place when others are inserted, so the addresses used as keys stay
  // valid as names are added.
  std::map<std::string, int> owners;
  CallbackList<> list;
  std::vector<std::string> heard;
};

TEST_F(CallbackListTest, ACallReachesTheEntriesPresentWhenItBegan) {
  struct Case {
    const char* what;
    // Done by entry "b" during the first call
    std::function<void()> during;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  const Case cases[] = {
      {"nothing", {}, {"a", "b", "c"}, {"a", "b", "c"}},
      {"removes a later entry",
       [this] { list.Remove(Owner("c"), 0); },
       {"a", "b", "c"},
       {"a", "b"}},
      {"removes an earlier entry",
       [this] { list.Remove(Owner("a"), 0); },
       {"a", "b", "c"},
       {"b", "c"}},
      {"removes itself", [this] { list.Remove(Owner("b"), 0); }, {"a", "b", "c"}, {"a", "c"}},
      {"adds an entry", [this] { Named("d"); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
      {"removes and adds back a later entry, which goes last",
       [this] {
         // The first call still reaches the old "c" but not the new one, so "c" is heard once, not
         // twice.
         list.Remove(Owner("c"), 0);
         Named("c");
       },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"removes an earlier entry and adds it back",
       [this] {
         list.Remove(Owner("a"), 0);
         Named("a");
       },
       {"a", "b", "c"},
       {"b", "c", "a"}},
      {"clears the list", [this] { list.Clear(); }, {"a", "b", "c"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list goes first: its keys point into `owners`, and its entry "b" refers to locals of the
    // previous pass.
    list.Clear();
    owners.clear();
    bool done = false;
    Named("a");
    Named("b", [&] {
      // The change is made in the first call only, so the second shows its plain result.
      if (c.during && !done) c.during();
      done = true;
    });
    Named("c");
    EXPECT_EQ(Call(), c.first);
    EXPECT_EQ(Call(), c.second);
    EXPECT_EQ(list.size(), c.second.size());
  }
}

TEST_F(CallbackListTest, ARemovedEntryIsGoneAtOnceForEverythingButTheCallUnderWay) {
  Named("a", [this] {
    list.Remove(Owner("b"), 0);
    EXPECT_FALSE(list.Contains(Owner("b"), 0));
    EXPECT_EQ(list.size(), 1u);
    // While the call is under way the removed entry is still due to run, yet a second removal must
    // not lower the size again.
    list.Remove(Owner("b"), 0);
    EXPECT_EQ(list.size(), 1u) << "removing twice removes once";
  });
  Named("b");
  EXPECT_THAT(Call(), ElementsAre("a", "b"));
  EXPECT_THAT(Call(), ElementsAre("a"));
}

TEST_F(CallbackListTest, ACallMadeFromACallbackReachesWhatIsPresentWhenItBegins) {
  int depth = 0;
  Named("a", [&] {
    // The inner call reaches "a" as well; without this check it would recurse without end.
    if (depth++ > 0) return;
    // Before the inner call: one entry goes, one comes
    list.Remove(Owner("b"), 0);
    Named("late");
    list.Invoke();
  });
  Named("b");
  EXPECT_THAT(Call(), ElementsAre("a", "a", "late", "b"))
      << "the inner call skips b and reaches late; the outer one reaches b only";
  depth = 0;
  list.Remove(Owner("a"), 0);
  EXPECT_THAT(Call(), ElementsAre("late"));
}

TEST_F(CallbackListTest, ACallbackThatThrowsLeavesTheListWorking) {
  Named("a", [this] {
    list.Remove(Owner("b"), 0);
    throw std::runtime_error("thrown");
  });
  Named("b");
  // The exception leaves the call after "b" was removed but before it was reached. The list must
  // still count that call as ended, so that "b" stays gone and "c" is reached below.
  EXPECT_THROW(list.Invoke(), std::runtime_error);
  list.Remove(Owner("a"), 0);
  Named("c");
  EXPECT_THAT(Call(), ElementsAre("c"));
}

TEST_F(CallbackListTest, KeysAreOwnerAndSlotAndAddingOneTwiceChangesNothing) {
  int first = 0;
  int second = 0;
  int other = 0;
  const int owner = 0;
  list.Add(&owner, 1, [&] { ++first; });
  list.Add(&owner, 1, [&] { ++second; });
  list.Add(&owner, 2, [&] { ++other; });
  EXPECT_EQ(list.size(), 2u);
  list.Invoke();
  list.Remove(&owner, 2);
  list.Invoke();
  // The first callback ran in both calls, so the repeated key was ignored and did not replace it.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(other, 1);
}

TEST_F(CallbackListTest, WhatACallbackHoldsIsReleasedWithItsEntry) {
  auto held = std::make_shared<int>(0);
  const int owner = 0;
  list.Add(&owner, 0, [held] {});
  list.Add(&owner, 1, [this, &owner] { list.Remove(&owner, 0); });
  // One reference is the local's, the other the copy inside the callback.
  EXPECT_EQ(held.use_count(), 2);
  list.Invoke();
  EXPECT_EQ(held.use_count(), 1) << "released once the call that removed it ended";
}

}  // namespace
}  // namespace engine
