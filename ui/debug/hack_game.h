// The developer's level panel: reload, previous, next, jump by a typed number and +1000 gold,
// forwarded to the level flow and the player's resources.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ui/input_field.h"

class HackGame : public engine::Component {
 public:
  static constexpr int32_t kGold = 1000;

  engine::Ref<engine::InputField> inputLevel;

  void OnClickRetry();
  void OnClickPrev();
  void OnClickNext();
  void OnClickLoadLevel();
  void AddGold();

  template <class V>
  void Reflect(V& v) {
    v("inputLevel", inputLevel);
    v.Message("OnClickRetry", &HackGame::OnClickRetry);
    v.Message("OnClickPrev", &HackGame::OnClickPrev);
    v.Message("OnClickNext", &HackGame::OnClickNext);
    v.Message("OnClickLoadLevel", &HackGame::OnClickLoadLevel);
    v.Message("AddGold", &HackGame::AddGold);
  }
};

// A decimal 32-bit signed integer with optional white space around it and a leading sign;
// nullopt for anything else, an empty text or a number out of range
std::optional<int32_t> ParseLevelInput(std::string_view text);
