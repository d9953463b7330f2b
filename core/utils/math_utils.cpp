/*
 * Computes exact integer powers: the base is widened to cpp_int before any multiplication, so the
 * result cannot overflow.
 */
#include "core/utils/math_utils.h"

namespace Orvane::Core::Runtime::Utils {

boost::multiprecision::cpp_int MathUtils::PowBigInt(int32_t f, int32_t p) {
  // A negative p must stop here: cast to unsigned, -1 would become 4294967295.
  if (p <= 0) return 1;
  return boost::multiprecision::pow(boost::multiprecision::cpp_int(f), static_cast<unsigned>(p));
}

}  // namespace Orvane::Core::Runtime::Utils
