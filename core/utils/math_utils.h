// Integer powers on arbitrary-precision integers.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>

namespace Orvane::Core::Runtime::Utils {

class MathUtils {
 public:
  MathUtils() = delete;

  // f raised to p; 1 when p is 0 or less
  static boost::multiprecision::cpp_int PowBigInt(int32_t f, int32_t p);
};

}  // namespace Orvane::Core::Runtime::Utils
