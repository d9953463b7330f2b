/*
 * Keeps the choice as an integer; any stored value other than 0 reads as allowed.
 */
#include "services/tracking/analytics_consent.h"

namespace Orvane::Tracking {

bool AnalyticsConsent::Read(engine::Preferences& prefs) {
  return prefs.GetInt(kKey, 1) != 0;
}

void AnalyticsConsent::Write(engine::Preferences& prefs, bool allowed) {
  prefs.SetInt(kKey, allowed ? 1 : 0);
}

}  // namespace Orvane::Tracking
