/*
 * Turns the player's gold and level into a short JSON text and back. Load sets the fresh start
 * first and replaces it only when ParseRecord accepts the whole stored text, so a damaged text
 * never leaves a half-read record behind. Saving goes through ToJson, whose member names must
 * match those ParseRecord looks up.
 */
#include "game/player_profile.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/log.h"

namespace {

// Any JSON object holding the record's members; a missing member takes its plain default
std::optional<ResourceProfile> ParseRecord(const std::string& text) {
  // The false argument turns off exceptions: malformed text comes back as a discarded value, which
  // the next line rejects along with arrays, numbers and other non-objects.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  // Members absent from the text keep what this default construction gives, not the 0 and 1 that
  // Load sets. The loop writes into this local through pointers, so a rejection halfway loses
  // nothing of the caller's.
  ResourceProfile record;
  for (auto [name, member] : {std::pair{"Gold", &record.Gold}, std::pair{"Level", &record.Level}}) {
    auto it = document.find(name);
    if (it == document.end()) continue;
    // One bad member rejects the whole record: {"Gold":350,"Level":7.5} yields nothing, although
    // Gold was already read.
    if (!it->is_number_integer()) return std::nullopt;
    auto value = it->get<int64_t>();
    // The value is read as 64 bits and compared before narrowing, so a Gold of 3000000000, above
    // the 32-bit maximum of 2147483647, is refused instead of wrapping to a negative amount.
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    *member = static_cast<int32_t>(value);
  }
  return record;
}

}  // namespace

void PlayerProfile::Load() {
  ResourceProfile = ::ResourceProfile(0, 1);
  std::string text = preferences_.GetString(_NAME, "");
  // An empty text counts as no saved progress and keeps the fresh start without a warning.
  if (text.empty()) return;
  if (auto record = ParseRecord(text)) {
    ResourceProfile = *record;
  } else {
    // The quoted text is cut to 80 characters to keep a long damaged value from flooding the log.
    engine::Log::Warning("The saved progress under \"r_p\" is not a player record (" +
                         text.substr(0, 80) + "); starting at level 1 with 0 gold");
  }
}

void PlayerProfile::Save() {
  Save(_NAME);
}

// Only sets the value in the preferences. Committing them is a separate call, which
// GameManager::SaveProfile makes right afterwards.
void PlayerProfile::Save(std::string_view key) {
  preferences_.SetString(key, ToJson());
}

std::string PlayerProfile::ToJson() const {
  // The ordered variant keeps insertion order, so Gold is written before Level.
  nlohmann::ordered_json record;
  record["Gold"] = ResourceProfile.Gold;
  record["Level"] = ResourceProfile.Level;
  return record.dump();
}
