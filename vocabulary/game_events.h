// The game's events on the framework's event bus; a new event object is made for every raise.
#pragma once

#include <cstdint>

#include "core/events/game_event.h"
#include "vocabulary/customisation_enums.h"

using Orvane::Core::Runtime::EventManager::GameEvent;

// Payloads for the event bus: each type derives from GameEvent, and the type itself tells a
// listener what happened. Some carry no data at all, and the fields of the rest have defaults, so
// a raiser must fill in what matters.
struct ChangeGold : GameEvent {
  int32_t Gold = 0;
};

struct ChangeLevel : GameEvent {
  int32_t Level = 0;
};

struct ChangeCustomer : GameEvent {};

struct ChangeEquipEvent : GameEvent {
  float type = 0.0f;
  bool isMK = false;
};

struct ChangeHat : GameEvent {
  HatType hatType = HatType::XmasHat;
  // Needed because hatType has no empty value and its default names a real hat.
  bool isRemove = false;
};

struct ChangeKey : GameEvent {
  int32_t key = 0;
};

struct ChangePet : GameEvent {
  int32_t petType = 0;
  bool isUse = false;
};

struct ChangeRoom : GameEvent {
  bool isActive = false;
};

struct ChangeSkip : GameEvent {};

struct ChangedSkin : GameEvent {
  SkinType skinType = SkinType::SantaBody;
  bool isRemove = false;
};

class SelectWeaponEvent : public GameEvent {
 public:
  EquipType type() const { return type_; }
  void SetType(EquipType type) { type_ = type; }

 private:
  // Stays None until SetType is called, so set the weapon before raising the event.
  EquipType type_ = EquipType::None;
};
