// Loads and stores the player's progress as one JSON text under the key "r_p" of the
// preferences store.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/preferences.h"
#include "game/resource_profile.h"

class PlayerProfile {
 public:
  static constexpr std::string_view _NAME = "r_p";

  explicit PlayerProfile(engine::Preferences& preferences) : preferences_(preferences) {}

  ::ResourceProfile ResourceProfile;

  // Starts from 0 gold at level 1; a stored record replaces that, a stored text that is not a
  // record is reported and leaves the fresh start in place
  void Load();
  void Save();
  void Save(std::string_view key);

  // The saved form, e.g. {"Gold":350,"Level":7}
  std::string ToJson() const;

 private:
  engine::Preferences& preferences_;
};
