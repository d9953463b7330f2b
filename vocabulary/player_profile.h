// Loads and stores the player's progress as one JSON text under the key "r_p" of the
// preferences store.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/preferences.h"
#include "vocabulary/resource_profile.h"

class PlayerProfile {
 public:
  static constexpr std::string_view _NAME = "r_p";
  // A damaged record's text is kept under its key with this added ("r_p.damaged")
  static constexpr std::string_view kDamagedSuffix = ".damaged";

  explicit PlayerProfile(engine::Preferences& preferences) : preferences_(preferences) {}

  ::ResourceProfile ResourceProfile;

  // Starts from 0 gold at level 1; a stored record replaces that. Of a damaged record (cut short,
  // members of the wrong kind) what can be read is taken and the text is kept under another key;
  // negative gold is 0 and a level below 1 is 1. Either is reported in one line.
  void Load();
  void Save();
  void Save(std::string_view key);

  // The saved form, e.g. {"Gold":350,"Level":7}
  std::string ToJson() const;

 private:
  engine::Preferences& preferences_;
};
