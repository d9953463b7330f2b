/*
 * Appends to a bounded list, dropping at most one old entry per call.
 */
#include "core/utils/i_list_extensions.h"

namespace Orvane::Core::Runtime::Extensions {

void IListExtensions::AddValueToList(std::vector<int>* list, int maximumListCount, bool isAddList,
                                     int value) {
  if (!isAddList || list == nullptr) return;
  // The empty check keeps erase off an empty list when the maximum is 0 or less.
  if (!list->empty() && static_cast<int>(list->size()) >= maximumListCount) {
    list->erase(list->begin());
  }
  list->push_back(value);
}

}  // namespace Orvane::Core::Runtime::Extensions
