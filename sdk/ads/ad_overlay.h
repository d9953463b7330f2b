// The full-screen ad as the player sees it: a dark cover over the game and its UI that takes
// every press, the creative's card, an "AD" badge, the reward countdown of a rewarded ad and a
// close control. A view only; the network decides what it shows and when.
#pragma once

#include <string>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "sdk/ads/ad_network_settings.h"

namespace sdk {

class AdOverlay {
 public:
  // Builds the overlay, hidden, as the child "AdOverlay" of the network's canvas
  explicit AdOverlay(engine::GameObject& canvas);

  void Open(const AdCreative& creative);
  void Close();
  bool IsOpen() const;
  // Empty hides the countdown
  void SetCountdown(const std::string& text);
  void SetCloseVisible(bool visible);
  engine::Button* CloseButton() const { return close_.get(); }

 private:
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::UIImage> card_;
  engine::Ref<engine::UIImage> picture_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Button> close_;
};

}  // namespace sdk
