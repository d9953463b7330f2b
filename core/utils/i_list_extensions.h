// Shuffling, random picks and appending for lists. A list that may be absent is passed by pointer.
#pragma once

#include <algorithm>
#include <concepts>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/random.h"

namespace Orvane::Core::Runtime::Extensions {

class IListExtensions {
 public:
  IListExtensions() = delete;

  // Fisher-Yates: count - 1 draws, every order equally likely
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count - 1; ++i) {
      std::swap(list[i], list[engine::Random::Range(i, count)]);
    }
  }

  // Up to randomCountMax random entries (at least one) are tried; when none passes, the last one
  // tried is returned all the same
  template <class T, std::predicate<const T&> Condition>
  static T GetRandomItemInList(const std::vector<T>* list, int randomCountMax,
                               Condition selectCondition) {
    if (IsNullOrEmpty(list)) return T{};
    const int count = static_cast<int>(list->size());
    int index = 0;
    for (int attempt = 0; attempt < std::max(randomCountMax, 1); ++attempt) {
      index = engine::Random::Range(0, count);
      if (selectCondition((*list)[index])) break;
    }
    return (*list)[index];
  }

  // Appends every entry, duplicates included
  template <class T>
  static void AddRangeNoDuplicate(std::vector<T>* itemList,
                                  const std::type_identity_t<std::vector<T>>* addedList) {
    RequireBoth(itemList, addedList);
    // By index over the original count, so a list may be appended to itself
    const size_t count = addedList->size();
    itemList->reserve(itemList->size() + count);
    for (size_t i = 0; i < count; ++i) itemList->push_back((*addedList)[i]);
  }

  // Appends each entry the list does not hold yet
  template <class T>
  static void AddRangeNoDuplicate2(std::vector<T>* itemList,
                                   const std::type_identity_t<std::vector<T>>* addedList) {
    RequireBoth(itemList, addedList);
    const size_t count = addedList->size();
    for (size_t i = 0; i < count; ++i) {
      if (std::find(itemList->begin(), itemList->end(), (*addedList)[i]) == itemList->end()) {
        itemList->push_back((*addedList)[i]);
      }
    }
  }

  // Keeps a window of the most recent values: a full list drops its oldest entry first
  static void AddValueToList(std::vector<int>* list, int maximumListCount, bool isAddList,
                             int value);

  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* list) {
    return list == nullptr || list->empty();
  }

 private:
  template <class T>
  static void RequireBoth(const std::vector<T>* itemList, const std::vector<T>* addedList) {
    if (itemList == nullptr)
      throw std::invalid_argument("Value cannot be null. (Parameter 'itemList')");
    if (addedList == nullptr)
      throw std::invalid_argument("Value cannot be null. (Parameter 'addedList')");
  }
};

}  // namespace Orvane::Core::Runtime::Extensions
