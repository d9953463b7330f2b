/*
 * Checks the list, JSON and weighted-choice helpers of the core utilities against results worked
 * out inside the tests. Many of the random cases replay the expected draws from a fixed seed, put
 * the generator back, run the helper and then compare both its result and the generator state it
 * leaves, which pins the number of draws as well as their effect. Tests that draw run in fixtures
 * owning a world, since the generator belongs to one. The others are plain tests, several of them
 * driven by tables of cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/game_helper.h"
#include "core/utils/i_list_extensions.h"
#include "core/utils/pair.h"
#include "core/utils/pair_int_long.h"
#include "core/utils/weighted_randomizer.h"
#include "engine/scene/random.h"
#include "engine/world.h"

namespace collections_test {

using Orvane::Core::Runtime::Extensions::IListExtensions;
using Orvane::Core::Runtime::Utils::GameHelper;
using Orvane::Core::Runtime::Utils::Pair;
using Orvane::Core::Runtime::Utils::PairIntLong;
using Orvane::Core::Runtime::WeightedRandomization::WeightedRandomizer;
using Strings = std::vector<std::string>;

constexpr uint32_t kSeed = 20240304;

// The shared generator is the current world's: each test draws from a world of its own
class WithWorld : public ::testing::Test {
  // gtest builds a new fixture object for each test, so this world exists before SetUp and the
  // test body first touch the generator.
  engine::World world_;
};
class RandomRange : public WithWorld {};
class Shuffle : public WithWorld {};
class MixElementList : public WithWorld {};
class MixTwoListString : public WithWorld {};
class GetRandomItemInList : public WithWorld {};

// The draws an operation is expected to make, replayed from the test seed: their values and the
// generator state they leave. The generator is seeded again afterwards, ready for the operation
struct Replay {
  // Entry i answers ranges[i], so tests index it by the order in which the operation draws.
  std::vector<int> values;
  // Comparing the whole state exposes an extra or missing draw even when the visible result
  // happens to match.
  std::mt19937 after;
};

// With no ranges, `after` is simply the freshly seeded state, which is how tests show that an
// operation drew nothing.
Replay ReplayDraws(const std::vector<std::pair<int, int>>& ranges) {
  engine::Random::InitState(kSeed);
  Replay replay;
  for (auto [min, max] : ranges) replay.values.push_back(engine::Random::Range(min, max));
  // Has to be copied before the reseed below, or it would hold the starting state instead of the
  // one the draws leave.
  replay.after = engine::Random::Generator();
  engine::Random::InitState(kSeed);
  return replay;
}

// The next value Range(min, max) will give, leaving the generator as it was
int PeekRange(int min, int max) {
  // A copy, not a reference: a reference would follow the live generator, and the restore below
  // would change nothing.
  const std::mt19937 saved = engine::Random::Generator();
  const int value = engine::Random::Range(min, max);
  engine::Random::Generator() = saved;
  return value;
}

TEST_F(RandomRange, AnEmptyRangeGivesItsLowerBoundAndStillCountsAsADraw) {
  engine::Random::InitState(kSeed);
  std::mt19937 expected = engine::Random::Generator();
  // Moves the copy on by one engine output, so the comparison passes only if Range uses up exactly
  // one, even with nothing to choose from.
  expected.discard(1);
  EXPECT_EQ(engine::Random::Range(4, 4), 4);
  EXPECT_EQ(engine::Random::Generator(), expected);
}

TEST_F(Shuffle, SwapsEachPositionWithOneDrawnFromTheRestMakingCountMinusOneDraws) {
  for (int count : {0, 1, 2, 5}) {
    SCOPED_TRACE(count);
    std::vector<int> list;
    for (int i = 0; i < count; ++i) list.push_back(i * 10);
    std::vector<std::pair<int, int>> ranges;
    // The upper bound is exclusive. Five entries give draws from [0, 5), [1, 5), [2, 5) and [3,
    // 5); the last position has nothing left to swap with. Counts 0 and 1 give no ranges, so the
    // generator must not move.
    for (int i = 0; i < count - 1; ++i) ranges.emplace_back(i, count);
    const Replay replay = ReplayDraws(ranges);
    std::vector<int> expected = list;
    for (int i = 0; i < count - 1; ++i) std::swap(expected[i], expected[replay.values[i]]);

    IListExtensions::Shuffle(list);

    EXPECT_EQ(list, expected);
    EXPECT_EQ(engine::Random::Generator(), replay.after);
  }
}

TEST_F(Shuffle, GivesEveryOrderOfThreeEntriesEquallyOften) {
  // Seeded once, outside the loop: seeding for each run would repeat a single order 6000 times.
  engine::Random::InitState(kSeed);
  std::map<std::vector<int>, int> seen;
  constexpr int kRuns = 6000;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<int> list{1, 2, 3};
    IListExtensions::Shuffle(list);
    ++seen[list];
  }
  // The loop below visits only orders that occurred, so a missing one has to be caught here.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, times] : seen) {
    // Six orders over 6000 runs give 1000 each on average, with a standard deviation of about 29,
    // so 100 is a wide margin. The fixed seed makes the counts repeatable.
    EXPECT_NEAR(times, kRuns / 6, 100) << order[0] << order[1] << order[2];
  }
}

TEST_F(MixElementList, SwapsEachPositionWithOneDrawnOverTheWholeListMakingCountPlusOneDraws) {
  for (int count : {0, 1, 4}) {
    SCOPED_TRACE(count);
    Strings list;
    for (int i = 0; i < count; ++i) list.push_back(std::string(1, static_cast<char>('a' + i)));
    // Four entries mean five draws from [0, 4). The swaps use the first four values, and the fifth
    // shows only in the generator state. An empty list still costs one draw, over the range (0,
    // 0).
    const Replay replay = ReplayDraws(std::vector<std::pair<int, int>>(count + 1, {0, count}));
    Strings expected = list;
    // The draw spans the whole list, so, unlike in Shuffle, an entry already placed can be moved
    // again by a later step.
    for (int i = 0; i < count; ++i) std::swap(expected[i], expected[replay.values[i]]);

    Strings& result = GameHelper::MixStringList(list);

    // The list is mixed in place, and the returned reference is the caller's own list, not a copy.
    EXPECT_EQ(&result, &list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(engine::Random::Generator(), replay.after);
  }
}

TEST_F(MixTwoListString, MixesBothListsThenJoinsThemEntryByEntry) {
  Strings prefixes{"Red", "Blue", "Green"};
  Strings suffixes{"Cat", "Dog", "Fox", "Owl"};
  // Three prefixes take four draws from [0, 3), then four suffixes take five from [0, 4), nine in
  // all. The prefixes must come first, because the two lists share one stream of draws.
  std::vector<std::pair<int, int>> ranges(4, {0, 3});
  ranges.insert(ranges.end(), 5, {0, 4});
  const Replay replay = ReplayDraws(ranges);
  Strings mixedPrefixes = prefixes;
  for (int i = 0; i < 3; ++i) std::swap(mixedPrefixes[i], mixedPrefixes[replay.values[i]]);
  Strings mixedSuffixes = suffixes;
  // The offset of 4 skips the three prefix swaps and the unused fourth prefix draw.
  for (int i = 0; i < 4; ++i) std::swap(mixedSuffixes[i], mixedSuffixes[replay.values[4 + i]]);

  const Strings joined = GameHelper::MixTwoListString(prefixes, suffixes);

  EXPECT_EQ(prefixes, mixedPrefixes);
  EXPECT_EQ(suffixes, mixedSuffixes);
  // The prefixes set the length: whichever suffix is mixed into the fourth place is left out.
  ASSERT_EQ(joined.size(), 3u);
  for (size_t i = 0; i < joined.size(); ++i) {
    EXPECT_EQ(joined[i], mixedPrefixes[i] + " " + mixedSuffixes[i]);
  }
  EXPECT_EQ(engine::Random::Generator(), replay.after);
}

TEST_F(MixTwoListString, FewerSuffixesThanPrefixesThrowsBeforeMixingAnything) {
  Strings prefixes{"Red", "Blue"};
  Strings suffixes{"Cat"};
  // Seeds the generator and records that state, so the last check fails if anything was drawn
  // before the throw.
  const Replay untouched = ReplayDraws({});
  EXPECT_THROW(GameHelper::MixTwoListString(prefixes, suffixes), std::out_of_range);
  EXPECT_EQ(prefixes, (Strings{"Red", "Blue"}));
  EXPECT_EQ(suffixes, Strings{"Cat"});
  EXPECT_EQ(engine::Random::Generator(), untouched.after);
}

TEST_F(GetRandomItemInList, AbsentOrEmptyListsGiveTheDefaultWithoutADraw) {
  const std::vector<std::string> empty;
  const Replay untouched = ReplayDraws({});
  // Accepts every entry, so a default result can only come from the list being absent or empty,
  // not from a rejection.
  auto any = [](const std::string&) { return true; };
  EXPECT_EQ(IListExtensions::GetRandomItemInList<std::string>(nullptr, 3, any), "");
  EXPECT_EQ(IListExtensions::GetRandomItemInList(&empty, 3, any), "");
  EXPECT_EQ(engine::Random::Generator(), untouched.after);
}

TEST_F(GetRandomItemInList, TriesUpToTheAttemptCountAndFallsBackToTheLastEntryTried) {
  // Each entry is its index plus 10, so the value returned tells which index was drawn.
  const std::vector<int> list{10, 11, 12, 13, 14, 15, 16, 17};
  struct Case {
    const char* name;
    int randomCountMax;
    bool (*condition)(const int&);
  };
  const Case cases[] = {
      {"zero attempts still make one", 0, [](const int&) { return false; }},
      {"none passes", 3, [](const int&) { return false; }},
      {"the first passes", 5, [](const int&) { return true; }},
      {"an even entry passes", 6, [](const int& entry) { return entry % 2 == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The draws stop at the first entry that passes, or after the last attempt
    const int attempts = std::max(c.randomCountMax, 1);
    // Replays as many draws as the operation could make, only to find where the condition first
    // passes.
    const Replay all = ReplayDraws(std::vector<std::pair<int, int>>(attempts, {0, 8}));
    int made = 0;
    while (made < attempts && !c.condition(list[all.values[made]])) ++made;
    // The loop counted the rejected entries. Adding one includes the entry that passed, and the
    // cap covers the case where none did: three failures out of three give min(4, 3) = 3, while a
    // pass at once gives 1.
    made = std::min(made + 1, attempts);
    // Replays just the draws expected, so `after` is the state at the point where the operation
    // should stop. The reseed in ReplayDraws makes these the same leading values as above.
    const Replay expected = ReplayDraws(std::vector<std::pair<int, int>>(made, {0, 8}));

    EXPECT_EQ(IListExtensions::GetRandomItemInList(&list, c.randomCountMax, c.condition),
              list[expected.values.back()]);
    EXPECT_EQ(engine::Random::Generator(), expected.after);
  }
}

TEST(AddRange, AppendsEverythingOrOnlyWhatIsNotThereYet) {
  struct Case {
    Strings items;
    Strings added;
    Strings withDuplicates;
    Strings withoutDuplicates;
  };
  // The second row shows that the check runs against the growing list: the first "b" is added, and
  // the second then counts as already there.
  const Case cases[] = {
      {{"a", "b"}, {"b", "c"}, {"a", "b", "b", "c"}, {"a", "b", "c"}},
      {{"a"}, {"b", "b"}, {"a", "b", "b"}, {"a", "b"}},
      {{}, {"a"}, {"a"}, {"a"}},
      {{"a"}, {}, {"a"}, {"a"}},
  };
  for (const Case& c : cases) {
    Strings items = c.items;
    // This variant appends every entry, present or not; AddRangeNoDuplicate2 is the one that skips
    // entries already in the list.
    IListExtensions::AddRangeNoDuplicate(&items, &c.added);
    EXPECT_EQ(items, c.withDuplicates);
    items = c.items;
    IListExtensions::AddRangeNoDuplicate2(&items, &c.added);
    EXPECT_EQ(items, c.withoutDuplicates);
  }
}

TEST(AddRange, AListCanBeAppendedToItself) {
  Strings items{"a", "b"};
  // Source and target are one vector, so the append must cover only the two entries present at the
  // start, and must cope with the vector growing while it is being read.
  IListExtensions::AddRangeNoDuplicate(&items, &items);
  EXPECT_EQ(items, (Strings{"a", "b", "a", "b"}));
  IListExtensions::AddRangeNoDuplicate2(&items, &items);
  EXPECT_EQ(items, (Strings{"a", "b", "a", "b"}));
}

TEST(AddRange, AnAbsentListIsAnArgumentError) {
  Strings items{"a"};
  EXPECT_THROW(IListExtensions::AddRangeNoDuplicate(&items, nullptr), std::invalid_argument);
  // The element type is spelled out because it cannot be deduced from nullptr.
  EXPECT_THROW(IListExtensions::AddRangeNoDuplicate<std::string>(nullptr, &items),
               std::invalid_argument);
  EXPECT_THROW(IListExtensions::AddRangeNoDuplicate2(&items, nullptr), std::invalid_argument);
  EXPECT_THROW(IListExtensions::AddRangeNoDuplicate2<std::string>(nullptr, &items),
               std::invalid_argument);
  EXPECT_EQ(items, Strings{"a"});
}

TEST(AddValueToList, KeepsAWindowOfTheMostRecentValues) {
  std::vector<int> recent;
  // The limit is three, so adding 4 to the full list drops 1 from the front.
  for (int value : {1, 2, 3, 4}) IListExtensions::AddValueToList(&recent, 3, true, value);
  EXPECT_EQ(recent, (std::vector<int>{2, 3, 4}));

  // With the flag false, a full list keeps its entries and the new value is discarded.
  IListExtensions::AddValueToList(&recent, 3, false, 5);
  EXPECT_EQ(recent, (std::vector<int>{2, 3, 4}));
  IListExtensions::AddValueToList(nullptr, 3, true, 5);

  std::vector<int> none;
  // The list is already at its limit of 0 but has no oldest entry to remove. The value is still
  // added, which leaves one entry more than the limit.
  IListExtensions::AddValueToList(&none, 0, true, 7);
  EXPECT_EQ(none, std::vector<int>{7}) << "an empty list has nothing to drop";
}

TEST(IsNullOrEmpty, IsTrueOnlyForAnAbsentOrEmptyList) {
  const std::vector<int> empty;
  const std::vector<int> one{1};
  EXPECT_TRUE(IListExtensions::IsNullOrEmpty<int>(nullptr));
  EXPECT_TRUE(IListExtensions::IsNullOrEmpty(&empty));
  EXPECT_FALSE(IListExtensions::IsNullOrEmpty(&one));
}

TEST(Remap, MapsLinearlyWithoutClamping) {
  struct Case {
    float value, from1, to1, from2, to2, expected;
  };
  // Worked example: 2 is a fifth of the way from 0 to 10, and a fifth of the way from 100 down to
  // 0 is 80. Inputs outside the source range, such as 15 and -5, land outside the target range by
  // the same proportion.
  const Case cases[] = {
      {5, 0, 10, 0, 100, 50}, {15, 0, 10, 0, 100, 150}, {-5, 0, 10, 0, 100, -50},
      {2, 0, 10, 100, 0, 80}, {0.5f, 0, 1, -1, 1, 0},   {30, 20, 40, 1, 2, 1.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GameHelper::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected)
        << c.value << " from [" << c.from1 << ", " << c.to1 << "] to [" << c.from2 << ", " << c.to2
        << "]";
  }
}

TEST(TrimEnd, CutsTheValueOffTheEndOnce) {
  struct Case {
    const char* source;
    const char* value;
    const char* expected;
  };
  // Only one match is removed, so "file.txt.txt" keeps its first ".txt". A value longer than the
  // source, as in the last row, leaves the source whole.
  const Case cases[] = {
      {"abcabc", "abc", "abc"}, {"abcd", "abc", "abcd"}, {"file.txt.txt", ".txt", "file.txt"},
      {"abc", "abc", ""},       {"", "x", ""},           {"abc", "", "abc"},
      {"bc", "abc", "bc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameHelper::TrimEnd(c.source, c.value), c.expected)
        << "'" << c.source << "' trimmed of '" << c.value << "'";
  }
}

TEST(ListJson, WritesTheListUnderItemsInTheSerialisersFormForTheElement) {
  EXPECT_EQ(GameHelper::ToJson(std::vector<int>{}), R"({"Items":[]})");
  EXPECT_EQ(GameHelper::ToJson(std::vector<int>{1, 2, 3}), R"({"Items":[1,2,3]})");
  EXPECT_EQ(GameHelper::ToJson(Strings{"say \"hi\""}), R"({"Items":["say \"hi\""]})");
  // The number does not fit in 32 bits, so this also shows that the value is written at its full
  // 64-bit width.
  EXPECT_EQ(GameHelper::ToJson(std::vector<PairIntLong>{{1, 5'000'000'000}}),
            R"({"Items":[{"_key":1,"_value":5000000000}]})");
  EXPECT_EQ(GameHelper::ToJson(std::vector<int>{1, 2}, true),
            "{\n    \"Items\": [\n        1,\n        2\n    ]\n}");
}

TEST(ListJson, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  // The byte 0xFF never occurs in UTF-8. It comes out as U+FFFD, encoded as EF BF BD, where the
  // JSON library's default strict dump would throw.
  EXPECT_EQ(GameHelper::ToJson(Strings{"a\xff"}), "{\"Items\":[\"a\xEF\xBF\xBD\"]}");
}

TEST(ListJson, ReadsBackWhatItWrote) {
  const std::vector<PairIntLong> pairs{{1, 5'000'000'000}, {-2, 0}};
  EXPECT_EQ(GameHelper::FromJson<PairIntLong>(GameHelper::ToJson(pairs)), pairs);
  const std::vector<Pair<std::string, float>> named{{"speed", 2.5f}};
  // The indented form has to read back as well. The extra parentheses keep the comma in the
  // template arguments from splitting the macro's arguments.
  EXPECT_EQ((GameHelper::FromJson<Pair<std::string, float>>(GameHelper::ToJson(named, true))),
            named);
}

TEST(ListJson, EmptyTextOrAMissingItemsMemberGivesAnEmptyList) {
  EXPECT_TRUE(GameHelper::FromJson<int>("").empty());
  EXPECT_TRUE(GameHelper::FromJson<int>("{}").empty());
  EXPECT_TRUE(GameHelper::FromJson<int>(R"({"Other":[1]})").empty());
}

TEST(ListJson, MalformedTextIsAJsonError) {
  EXPECT_THROW(GameHelper::FromJson<int>("{\"Items\":[1,"), nlohmann::json::parse_error);
  // This text is well-formed JSON and fails only when "one" is converted to int, hence a different
  // exception from the truncated text above.
  EXPECT_THROW(GameHelper::FromJson<int>(R"({"Items":["one"]})"), nlohmann::json::type_error);
}

TEST(Pair, StartsAtZeroValuesAndMissingJsonFieldsKeepThem) {
  PairIntLong pair;
  EXPECT_EQ(pair.Key(), 0);
  EXPECT_EQ(pair.Value(), 0);
  pair.SetKey(3);
  pair.SetValue(-9);
  EXPECT_EQ(pair, PairIntLong(3, -9));

  const auto read = nlohmann::json::parse(R"({"_value":42})").get<PairIntLong>();
  EXPECT_EQ(read, PairIntLong(0, 42));
}

class WeightedRandomizerTest : public WithWorld {
 protected:
  // Runs after the fixture's world is built, so the seed reaches the generator this test will use.
  void SetUp() override { engine::Random::InitState(kSeed); }
};

TEST_F(WeightedRandomizerTest, EachValueOwnsAsManyDrawsAsItsWeight) {
  WeightedRandomizer<std::string> randomizer(4, 0);
  // Weights 1 and 3 divide the draws in [0, 4): 0 belongs to "A", and 1, 2 and 3 belong to "B", in
  // the order the values were added.
  randomizer.AddOrUpdateValue("A", 1);
  randomizer.AddOrUpdateValue("B", 3);
  std::map<int, int> seen;
  for (int i = 0; i < 200; ++i) {
    // Has to come before GetRandom: it looks at the coming draw and restores the generator, so
    // GetRandom then consumes that same draw.
    const int drawn = PeekRange(0, 4);
    ++seen[drawn];
    ASSERT_EQ(randomizer.GetRandom(), drawn == 0 ? "A" : "B") << "draw " << drawn;
  }
  EXPECT_EQ(seen.size(), 4u) << "every draw in [0, 4) occurred";
}

TEST_F(WeightedRandomizerTest, UpdatingAWeightToZeroMeansTheValueIsNeverChosen) {
  WeightedRandomizer<std::string> randomizer(4, 0);
  randomizer.AddOrUpdateValue("A", 1);
  randomizer.AddOrUpdateValue("B", 3);
  randomizer.AddOrUpdateValue("A", 0);

  ASSERT_EQ(randomizer.ElementList().size(), 2u) << "an update does not append";
  EXPECT_FLOAT_EQ(randomizer.ElementList()[0].AdjustedWeight, 0.0f);
  EXPECT_FLOAT_EQ(randomizer.ElementList()[1].AdjustedWeight, 3.0f);
  EXPECT_EQ(randomizer.GetWeight("A"), 0);
  EXPECT_EQ(randomizer.GetWeight("B"), 3);
  // An unknown value reports 0, just like "A" with its weight of zero, so GetWeight cannot tell
  // the two apart.
  EXPECT_EQ(randomizer.GetWeight("C"), 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(randomizer.GetRandom(), "B");
}

TEST_F(WeightedRandomizerTest, WithoutElementsEveryDrawGivesTheDefaultValue) {
  WeightedRandomizer<std::string> randomizer(0, 0);
  // The total weight is 0, so the draw is over (0, 0), which still advances the generator once.
  const Replay oneDraw = ReplayDraws({{0, 0}});
  EXPECT_EQ(randomizer.GetRandom(), "");
  EXPECT_EQ(engine::Random::Generator(), oneDraw.after);

  randomizer.AddOrUpdateValue("A", 2);
  // Clearing must forget the weight of 2 as well as the entry, or later draws would point at
  // elements that are gone.
  randomizer.ClearElementList();
  EXPECT_TRUE(randomizer.ElementList().empty());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(randomizer.GetRandom(), "");
}

TEST_F(WeightedRandomizerTest, ANonZeroSeedSeedsTheSharedGeneratorInTheConstructorAndSetSeed) {
  engine::Random::InitState(99);
  const std::mt19937 seeded = engine::Random::Generator();

  // Moves the generator away from the seed-99 state, so the match below must come from the
  // constructor and not from the step before.
  engine::Random::InitState(kSeed);
  WeightedRandomizer<int> constructed(1, 99);
  EXPECT_EQ(engine::Random::Generator(), seeded);

  engine::Random::InitState(kSeed);
  constructed.SetSeed(99);
  EXPECT_EQ(engine::Random::Generator(), seeded);

  engine::Random::InitState(kSeed);
  const std::mt19937 before = engine::Random::Generator();
  WeightedRandomizer<int> unseeded(1, 0);
  unseeded.SetSeed(0);
  EXPECT_EQ(engine::Random::Generator(), before) << "0 leaves the generator alone";
}

TEST_F(WeightedRandomizerTest, ANegativeCapacityIsIgnored) {
  // Converted to an unsigned size, -1 would become the largest value there is, so the constructor
  // must not reserve with it.
  WeightedRandomizer<int> randomizer(-1, 0);
  randomizer.AddOrUpdateValue(7, 1);
  EXPECT_EQ(randomizer.GetRandom(), 7);
}

}  // namespace collections_test
