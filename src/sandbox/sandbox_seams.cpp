/*
 * Applies the map's placement rules and supplies message texts. All static access goes through the
 * one SandboxSeams that the current Device holds.
 */
#include "sandbox/sandbox_seams.h"

#include <algorithm>

#include "platform/core/device.h"

namespace bf {

bool SandboxArena::IsCategoryAllowed(InventoryCategoryType type) const {
  return allowedInvCategories.empty() || std::find(allowedInvCategories.begin(), allowedInvCategories.end(),
                                                   type) != allowedInvCategories.end();
}

bool SandboxArena::Inside(Vector3 p) const {
  // Only the extents are compared, so a zero-size box admits every point wherever its centre lies.
  if (bounds.extents == Vector3{}) return true;
  return bounds.Contains(p);
}

std::string SandboxSeams::Text(const char* key) {
  SandboxSeams& s = Current();
  if (s.text) return s.text(key);
  std::string k = key;
  if (k == "too_many_zombies") return "too many zombies";
  if (k == "too_many_vehicles") return "Too many vehicles in the scene!";
  // An unknown key comes back unchanged.
  return k;
}

SandboxSeams& SandboxSeams::Current() { return Device::Current().Get<SandboxSeams>(); }

}  // namespace bf
