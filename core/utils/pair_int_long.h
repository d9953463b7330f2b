// The integer-to-long pair as a named type, for fields that cannot name a template.
#pragma once

#include <cstdint>

#include "core/utils/pair.h"

namespace Orvane::Core::Runtime::Utils {

class PairIntLong : public Pair<int32_t, int64_t> {
 public:
  using Pair::Pair;
};

}  // namespace Orvane::Core::Runtime::Utils
