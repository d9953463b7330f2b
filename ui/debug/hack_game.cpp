/*
 * Publishes the panel's clicks as level requests on the world's message broker, while gold goes
 * straight to the player's profile. A jump first passes through ParseLevelInput, and text that it
 * rejects publishes nothing.
 */
#include "ui/debug/hack_game.h"

#include <charconv>

#include "actors/game_manager.h"
#include "engine/base/message_broker.h"
#include "engine/world.h"
#include "vocabulary/level_messages.h"

namespace {

// Unlike std::isspace, this does not depend on the locale and accepts negative char values.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// " +7 " gives 7, while "+-7" keeps its plus and is rejected.
std::optional<int32_t> ParseLevelInput(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a minus but no plus
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  // Parsing must reach the end of the text: "12a" stops at the "a" and is refused, and 2147483648
  // sets the error for being out of range.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

void HackGame::OnClickRetry() {
  world().messages().Publish(LevelRequest{LevelRequest::Kind::Reload});
}

void HackGame::OnClickPrev() {
  world().messages().Publish(LevelRequest{LevelRequest::Kind::Prev});
}

void HackGame::OnClickNext() {
  world().messages().Publish(LevelRequest{LevelRequest::Kind::NextLevel});
}

void HackGame::OnClickLoadLevel() {
  if (!inputLevel) return;
  auto delta = ParseLevelInput(inputLevel->text());
  if (!delta) return;
  // The number goes out as typed, negative ones included; no check against the existing levels
  // happens here.
  world().messages().Publish(LevelRequest{LevelRequest::Kind::Jump, *delta});
}

void HackGame::AddGold() {
  // Without a manager or a profile the click does nothing.
  if (auto manager = GameManager::Instance(); manager && manager->PlayerProfile) {
    manager->PlayerProfile->ResourceProfile.ChangeGold(kGold);
  }
}
