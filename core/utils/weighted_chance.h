// One value of a weighted random choice with its weight and the running weight through it.
#pragma once

#include <utility>

namespace Orvane::Core::Runtime::WeightedRandomization {

template <class T>
struct WeightedChance {
  WeightedChance(T value, int weight) : Value(std::move(value)), Weight(weight) {}

  T Value;
  int Weight;
  // The sum of the weights up to and including this element, kept by WeightedRandomizer
  float AdjustedWeight = 0.0f;
};

}  // namespace Orvane::Core::Runtime::WeightedRandomization
