// Counts every heap allocation of a benchmark program, so a figure can show that a hot path
// allocates nothing.
#pragma once

#include <cstddef>

namespace bench {

std::size_t Allocations();

}  // namespace bench
