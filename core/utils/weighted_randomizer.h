// A random choice among values, each as likely as its weight, drawn from the shared generator.
#pragma once

#include <cstdint>
#include <vector>

#include "core/utils/weighted_chance.h"
#include "engine/scene/random.h"

namespace Orvane::Core::Runtime::WeightedRandomization {

template <class T>
class WeightedRandomizer {
 public:
  // A non-zero seed seeds the shared generator; 0 leaves it as it is
  WeightedRandomizer(int maxValue, int seed) {
    if (maxValue > 0) elementList.reserve(static_cast<size_t>(maxValue));
    SetSeed(seed);
  }

  void SetSeed(int seed) {
    if (seed != 0) engine::Random::InitState(static_cast<uint32_t>(seed));
  }

  const std::vector<WeightedChance<T>>& ElementList() const { return elementList; }

  // Empties the list; until values are added again every draw gives the default value
  void ClearElementList() { elementList.clear(); }

  void AddOrUpdateValue(const T& value, int weight) {
    if (const int index = TryGetValue(value); index >= 0) {
      elementList[index].Weight = weight;
    } else {
      elementList.emplace_back(value, weight);
    }
    AdjustWeight();
  }

  int GetWeight(const T& value) const {
    const int index = TryGetValue(value);
    return index >= 0 ? elementList[index].Weight : 0;
  }

  // One draw in [0, total weight); elements of weight 0 are never chosen
  T GetRandom() const {
    const int drawn = engine::Random::Range(0, totalWeight);
    for (const WeightedChance<T>& element : elementList) {
      if (element.AdjustedWeight > static_cast<float>(drawn)) return element.Value;
    }
    return T{};
  }

 private:
  void AdjustWeight() {
    int sum = 0;
    for (WeightedChance<T>& element : elementList) {
      sum += element.Weight;
      element.AdjustedWeight = static_cast<float>(sum);
    }
    totalWeight = sum;
  }

  // The index of the first element holding value, or -1
  int TryGetValue(const T& value) const {
    for (size_t i = 0; i < elementList.size(); ++i) {
      if (elementList[i].Value == value) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<WeightedChance<T>> elementList;
  int totalWeight = 0;
};

}  // namespace Orvane::Core::Runtime::WeightedRandomization
