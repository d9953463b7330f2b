#include "vocabulary/player_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/base/log.h"

namespace {

// What could be read of a stored text; a member that could not be read stays empty
struct ReadRecord {
  std::optional<int32_t> gold;
  std::optional<int32_t> level;
  // The text was not a whole, well-formed record
  bool damaged = false;
};

std::optional<int32_t> ToMember(const nlohmann::json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  const bool fits = value.is_number_unsigned()
                        ? value.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                        : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                              value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
  if (!fits) return std::nullopt;
  return static_cast<int32_t>(value.get<int64_t>());
}

// A record cut short or mangled still shows `"Name": number` for the members written before the
// damage; those are taken
std::optional<int32_t> ScanMember(std::string_view text, std::string_view name) {
  const std::string quoted = fmt::format("\"{}\"", name);
  const size_t at = text.find(quoted);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(at + quoted.size());
  auto skipSpace = [&rest] {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  };
  skipSpace();
  if (rest.empty() || rest.front() != ':') return std::nullopt;
  rest.remove_prefix(1);
  skipSpace();
  int32_t value = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc()) return std::nullopt;
  // At the very end the number may have lost digits: it is then less than the stored one, which
  // beats starting over
  if (end != rest.data() + rest.size() && *end != ',' && *end != '}' && *end != ' ') {
    return std::nullopt;
  }
  return value;
}

ReadRecord Read(const std::string& text) {
  ReadRecord record;
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    record.damaged = true;
    record.gold = ScanMember(text, "Gold");
    record.level = ScanMember(text, "Level");
    return record;
  }
  for (auto [name, member] : {std::pair{"Gold", &record.gold}, std::pair{"Level", &record.level}}) {
    auto it = document.find(name);
    if (it == document.end()) continue;
    *member = ToMember(*it);
    if (!*member) record.damaged = true;
  }
  return record;
}

}  // namespace

void PlayerProfile::Load() {
  ResourceProfile = ::ResourceProfile(0, 1);
  std::string text = preferences_.GetString(_NAME, "");
  if (text.empty()) return;
  ReadRecord record = Read(text);
  // The record's own rules: gold never below 0, levels counted from 1
  const int32_t gold = std::max<int32_t>(record.gold.value_or(0), 0);
  const int32_t level = std::max<int32_t>(record.level.value_or(1), 1);
  ResourceProfile = ::ResourceProfile(gold, level);
  const bool repaired = (record.gold && *record.gold < 0) || !record.level || *record.level < 1;
  if (!record.damaged && !repaired) return;
  std::string found = fmt::format("level {} with {} gold", level, gold);
  if (!record.damaged) {
    engine::Log::Warning(fmt::format(
        "The saved progress under \"{}\" ({}) breaks the record's rules; playing on from {}", _NAME,
        text.substr(0, 80), found));
    return;
  }
  // Kept beside the record: the next save replaces the damaged text under the record's own key
  std::string copyKey = fmt::format("{}{}", _NAME, kDamagedSuffix);
  for (int n = 2; preferences_.HasKey(copyKey) && preferences_.GetString(copyKey) != text; ++n) {
    copyKey = fmt::format("{}{}.{}", _NAME, kDamagedSuffix, n);
  }
  preferences_.SetString(copyKey, text);
  const bool nothing = !record.gold && !record.level;
  engine::Log::Warning(fmt::format(
      "The saved progress under \"{}\" is damaged ({}); {} {}; the damaged text is kept under "
      "\"{}\"",
      _NAME, text.substr(0, 80), nothing ? "nothing could be read, starting at" : "recovered",
      found, copyKey));
}

void PlayerProfile::Save() {
  Save(_NAME);
}

void PlayerProfile::Save(std::string_view key) {
  preferences_.SetString(key, ToJson());
}

std::string PlayerProfile::ToJson() const {
  nlohmann::ordered_json record;
  record["Gold"] = ResourceProfile.Gold;
  record["Level"] = ResourceProfile.Level;
  return record.dump();
}
