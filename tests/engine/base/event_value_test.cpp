// Tests for a logged event's field values: each reads as the JSON text the log writes for it, so a
// sound trigger that names a field's value in the config matches what the log shows.
#include "engine/base/event_value.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using nlohmann::ordered_json;

TEST(EventValueTest, AValueReadsAsItsJsonTextAndAStringAsItself) {
  const ordered_json jsonNumber = 1;
  const ordered_json jsonText = "Lose";
  const ordered_json jsonList = {1, 2};
  const std::string text = "Lose";
  struct Case {
    const char* what;
    EventValue value;
    const char* reads;
    const char* readsNot;
  };
  const Case cases[] = {
      {"an int", 1, "1", "1.0"},
      {"a negative long", -40L, "-40", "40"},
      {"an unsigned", 7u, "7", "\"7\""},
      {"a size", size_t{5000000000}, "5000000000", "5e9"},
      {"true", true, "true", "1"},
      {"false", false, "false", "0"},
      {"null", nullptr, "null", ""},
      {"a double", 0.5, "0.5", ".5"},
      {"a whole double", 2.0, "2.0", "2"},
      {"a float", 0.1f, "0.10000000149011612", "0.1"},
      {"a literal", "Lose", "Lose", "\"Lose\""},
      {"a string", text, "Lose", "lose"},
      {"JSON number", jsonNumber, "1", "\"1\""},
      {"JSON string", jsonText, "Lose", "\"Lose\""},
      {"JSON list", jsonList, "[1,2]", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.value.Reads(c.reads));
    EXPECT_FALSE(c.value.Reads(c.readsNot));
    EXPECT_EQ(c.value.ToJson().is_string() ? c.value.ToJson().get<std::string>()
                                           : c.value.ToJson().dump(),
              c.reads)
        << "reads as the log writes it";
  }
}

TEST(EventValueTest, OnlyStringsHaveText) {
  const ordered_json jsonText = "kind";
  EXPECT_EQ(EventValue("kind").String(), "kind");
  EXPECT_EQ(EventValue(jsonText).String(), "kind");
  EXPECT_TRUE(EventValue(jsonText).IsString());
  EXPECT_FALSE(EventValue(3).IsString());
  EXPECT_EQ(EventValue(3).String(), "");
}

}  // namespace
}  // namespace engine
