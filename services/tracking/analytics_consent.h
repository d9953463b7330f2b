// The player's choice about analytics, kept in the preferences store under "analytics_enabled"
// (1 allowed, the default; 0 refused).
#pragma once

#include "engine/base/preferences.h"

namespace Orvane::Tracking {

struct AnalyticsConsent {
  static constexpr const char* kKey = "analytics_enabled";

  static bool Read(engine::Preferences& prefs);
  static void Write(engine::Preferences& prefs, bool allowed);
};

}  // namespace Orvane::Tracking
