// The kinds of UI entrance and exit motion and the sides a moving element enters from. Content
// stores these numbers, so the values are fixed.
#pragma once

#include <cstdint>

enum class MotionType : int32_t { Move = 0, Scale = 1, Rotate = 2 };

enum class MoveType : int32_t { Left = 0, Right = 1, Bottom = 2, Top = 3 };
