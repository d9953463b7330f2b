// How wide a field a number is shown in: the longest text NumberConverter writes out in full.
#pragma once

#include <cstdint>

namespace Orvane::Core::Runtime::Utils {

enum class NumberLengthType : uint8_t { Short = 1, Medium = 2, Long = 3, VeryLong = 4 };

}  // namespace Orvane::Core::Runtime::Utils
