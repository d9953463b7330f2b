// Texts of arbitrarily large integers for fields of a given width: grouped digits when they fit
// ("123,456"), else at most two decimals and a unit: K, M, B, T, then AA, BB ... ZZ, AAA ...
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>

#include "core/utils/number_length_type.h"

namespace Orvane::Core::Runtime::Utils {

class NumberConverter {
 public:
  NumberConverter() = delete;

  // A minus sign counts in the width. The compact form truncates, never rounds: 1239 -> "1.23 K"
  static std::string ToStringN0(const boost::multiprecision::cpp_int& number,
                                NumberLengthType type);

  // The letter unit n places after T: 0 -> "AA", 25 -> "ZZ", 26 -> "AAA"; empty for n < 0
  static std::string ConvertToString(int32_t n);
};

}  // namespace Orvane::Core::Runtime::Utils
