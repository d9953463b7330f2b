// libFuzzer target: the saved player record ("r_p" text) as the game reads it at start. Whatever
// the text, the record read obeys its rules and saves as a record that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "vocabulary/player_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetConsoleEnabled(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Preferences preferences;
  preferences.SetString(PlayerProfile::_NAME, text);
  PlayerProfile profile(preferences);
  profile.Load();
  const ResourceProfile read = profile.ResourceProfile;
  if (read.Level < 1 || read.Gold < 0) std::abort();
  profile.Save();
  PlayerProfile again(preferences);
  again.Load();
  if (again.ResourceProfile.Level != read.Level || again.ResourceProfile.Gold != read.Gold) {
    std::abort();
  }
  return 0;
}
