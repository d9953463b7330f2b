// The gameplay enumerations. Level templates and configuration assets store these numbers, and
// several are list indices, so the values are fixed.
#pragma once

#include <cstdint>

// The weapon a crewmate holds; also the index into every per-weapon list
enum class Weapon : int32_t {
  None = 0,
  Hammer = 1,
  Bazooka = 2,
  Katana = 3,
  Knife = 4,
  ShotGun = 5
};
// Content can hold only these weapons: a weapon indexes the weapon data and the models
constexpr int ContentEnumCount(Weapon) {
  return 6;
}

// Colour variant of a character and key of its material set
enum class TypeCharacter : int32_t {
  Cam = 0,        // orange
  Den = 1,        // black
  Hong = 2,       // pink
  Nau = 3,        // brown
  Tim = 4,        // purple
  Trang = 5,      // white
  Vang = 6,       // yellow
  XanhDuong = 7,  // blue
  XanhLa = 8,     // green
};

enum class TypeCrewmate : int32_t {
  Cam = 0,
  Den = 1,
  Hong = 2,
  Nau = 3,
  Tim = 4,
  Trang = 5,
  Vang = 6,
  XanhDuong = 7,
  XanhLa = 8,
};

enum class StateCrewmate : int32_t { UnSelect = 0, Select = 1, Die = 2, Complete = 3 };

// Scene-state message: menu shown, or playing
enum class StateScene : int32_t { Main = 0, GamePlay = 1 };

// Gameplay-mode message: steering the crowd, or a mini-game overlay
enum class TypeGamePlay : int32_t { Level = 0, Object = 1 };

// Which mini-game a door opens; other values open nothing
enum class TypeDoor : int32_t { Swipe = 0, Switch = 1 };

enum class TypeLevel : int32_t { Level = 0, KillingFree = 1, MashingHammer = 2, Boss = 3 };

enum class TypeBonus : int32_t { Gold = 0, Hammer = 1 };

enum class EventMsg : int32_t { ImposterIsShow = 0 };
