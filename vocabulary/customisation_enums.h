// The customisation and shop vocabulary. Events and records carry these values; no gameplay
// branches on them.
#pragma once

#include <cstdint>

// Byte-sized enumerations for equipment, rewards, sounds, wearables and purchases, with no logic
// of their own. Each number is written out, so a name inserted midway does not shift those after
// it. EquipType and RewardItemType keep 0 for None; in the others 0 is a real choice.
enum class EquipType : uint8_t {
  None = 0,
  Knife = 1,
  SprayAxit = 2,
  Katana = 3,
  Axe = 4,
  Blade = 5,
  Mace = 6
};

enum class HammerType : uint8_t { HammerNormal = 0, HammerGold = 1 };

enum class RewardItemType : uint8_t { None = 0, Hat = 1, Skin = 2, Pet = 3, Gold = 4, Hammer = 5 };

enum class SoundType : uint8_t {
  Door_Opem = 0,
  Foot_Step = 1,
  Vent_int = 2,
  Revive = 3,
  Win = 4,
  Lose = 5,
  Kill = 6,
  Gold_coin = 7,
  Lucky_spin = 8,
  BG = 9,
  SmashHammer1 = 10
};

// A zero-initialised value already means XmasHat, so "no hat" has to be expressed outside this
// enum.
enum class HatType : uint8_t {
  XmasHat = 0,
  XmasGiftHat = 1,
  PineHat = 2,
  ReindeerHornHat = 3,
  SnowmanHat = 4,
  BackwardsCap = 5,
  HardHat = 6,
  ToiletPaperHat = 7,
  BrainSlugHat = 8,
  Ninja = 9,
  AstronautHelmet = 10,
  CaptainHat = 11,
  Plunger = 12,
  SkiGoggles = 13,
  MedicalMask = 14,
  EggHat = 15,
  StickminFigureHat = 16,
  MiniCrewmateHat = 17
};

enum class SkinType : uint8_t {
  SantaBody = 0,
  MechanicBody = 1,
  BlackSuitBody = 2,
  NinjaBody = 3,
  AstronautBody = 4,
  CaptainBody = 5,
  DoctorBody = 6,
  MilitaryBody = 7,
  WhiteSuit = 8
};

enum class PetType : uint8_t {
  ReindeerPet = 0,
  MiniSantaPet = 1,
  BrainslugPet = 2,
  UFOPet = 3,
  DogPet = 4,
  RobotPet = 5,
  StickminFigurePet = 6,
  MiniCrewmatePet = 7
};

// HatType and SkinType are enumerators scoped to CustomeType here, distinct from the enums of the
// same names above.
enum class CustomeType : uint8_t { HatType = 0, SkinType = 1, PetTye = 2 };

enum class BuyType : uint8_t { Normal = 0, Spin = 1 };

enum class PetState : uint8_t { Idle = 0, Run = 1 };
