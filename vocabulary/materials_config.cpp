/*
 * Scans List in order; the returned pointer is into List, so changing List can invalidate it.
 */
#include "vocabulary/materials_config.h"

const MaterialInfo* MaterialsConfig::GetMatInfo(TypeCharacter type) const {
  for (const MaterialInfo& info : List) {
    if (info.Type == type) return &info;
  }
  return nullptr;
}
