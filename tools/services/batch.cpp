/*
 * Turns the text of a posted batch into events ready to store, or into one message saying why it
 * is refused. ReadBatch parses under a nesting limit, finds the "events" array and hands each
 * element to ReadEvent, which fills the slot already made for it. The first fault ends the
 * reading, and the result then carries the error and no events, so a caller has to look at the
 * error first.
 */
#include "tools/services/batch.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace tools::services {
namespace {

using nlohmann::json;

Batch Refused(std::string error) {
  return Batch{{}, std::move(error)};
}

std::string TextOf(const json& object, const char* field) {
  if (!object.is_object()) return {};
  const auto found = object.find(field);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Empty when `event` is one the collector stores, else why not (after the event's path)
std::string ReadEvent(const json& event, CollectedEvent& read) {
  if (!event.is_object()) return ": not an object";
  read.uid = TextOf(event, "id");
  if (read.uid.empty()) return ".id: not a non-empty string";
  read.source = TextOf(event, "source");
  if (read.source.empty()) return ".source: not a non-empty string";
  if (const auto time = event.find("time"); time != event.end()) {
    if (!time->is_number_integer()) return ".time: not an integer";
    // The library keeps non-negative integers as unsigned, so 9223372036854775808 would turn
    // negative when read as int64_t.
    if (time->is_number_unsigned() &&
        time->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return ".time: out of the 64-bit range";
    }
    read.loggedAt = time->get<int64_t>();
  }
  // An event without a record is stored with the text "{}" and an empty kind and name.
  static const json kNoRecord = json::object();
  const auto record = event.find("record");
  const json& value = record != event.end() ? *record : kNoRecord;
  read.kind = TextOf(value, "kind");
  read.name = TextOf(value, "name");
  read.record = value.dump();
  return {};
}

}  // namespace

Batch ReadBatch(std::string_view body) {
  bool tooDeep = false;
  // The parser keeps its own stack; a container it is told to drop is skipped, not built
  const json::parser_callback_t limitNesting = [&tooDeep](int depth, json::parse_event_t event,
                                                          json&) {
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    // The outermost container starts at depth 0, so 64 levels have depths 0 to 63 and the 65th
    // sets the flag.
    if (opens && depth >= kMaxNesting) tooDeep = true;
    return !tooDeep;
  };
  json document;
  try {
    document = json::parse(body, limitNesting);
  } catch (const json::parse_error& error) {
    // Text that is both too deep and malformed falls through to the nesting message below.
    if (!tooDeep) return Refused(fmt::format("not JSON (at byte {})", error.byte));
  } catch (const json::out_of_range&) {
    if (!tooDeep) return Refused("not JSON (a number beyond the range of a double)");
  }
  if (tooDeep) {
    return Refused(fmt::format("arrays and objects nested deeper than {} levels", kMaxNesting));
  }
  // end() stands for a document that is no object as well as for a missing field, so one
  // comparison refuses both.
  const auto events = document.is_object() ? document.find("events") : document.end();
  if (events == document.end()) return Refused("expected an object with \"events\"");
  if (!events->is_array()) return Refused("events: not an array");
  Batch batch;
  batch.events.resize(events->size());
  for (size_t i = 0; i < events->size(); ++i) {
    const std::string error = ReadEvent((*events)[i], batch.events[i]);
    // A third event without an id gives "events[2].id: not a non-empty string".
    if (!error.empty()) return Refused(fmt::format("events[{}]{}", i, error));
  }
  return batch;
}

}  // namespace tools::services
