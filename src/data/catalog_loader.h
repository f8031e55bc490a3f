// Reads and validates the catalog document. Every problem is reported with the file, the JSON
// path (as a JSON pointer) and the reason; a document with any problem is refused whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/catalog.h"

namespace bf {

// The document (assets/catalog.json) is one object:
//   settings            {gameUrlAndroid, gameUrlIOS}
//   teams               {teamA: {color "#RRGGBB", icon}, teamB: {...}}
//   players, hats, eyes, smiles, shoes, bodyguards
//                       sold templates: id, price, isFreeGood, openingLevel, experience, icon,
//                       scaleForShop, look (model, color, accentColor), "template" when the
//                       template name differs from the id; bodyguards add hp, damagePerAttack,
//                       attackDist, speed
//   weapons             id, openingLevel, experience, scaleForShop, look, template values
//                       (script, weaponClass, weaponMenuCategory, shootBtnMode, shootType,
//                       muzzleCount, MAX_AMMO, shootDuration, animIndex, flags, damagePerHit)
//                       and gunInfo {price, isFreeItem, bulletType, gunIcon, gunTitle,
//                       errorDelta [x,y,z], gunParams [...]}: the price, icon and free flag
//                       of a weapon live in its gunInfo
//   vehicleGuns         gunInfo records with their own gunId, for guns mounted on vehicles
//   inventoryCategories {id 0-255, categoryType, icon, name, items: [{template, kind, itemIcon,
//                       hp, isPhysicsObject, isSelectable, raycastGroundForSpawnPoint, size,
//                       look, the shop fields when sold, vehicle {vehicleType, name, maxHP,
//                       expPoints, maxSpeed, gunId, power, wheelWidth, wheelType, playerName}}]}
//   vehicles            shop ids of sandbox vehicles sold on the shop's vehicle tab
//   wheels              {type, template, look}
//   maps, zombieMaps    {mapID, name, icon, order, isZombie, the mode flags, compModes}
// Enumerations are written by name ("Cyberpunk", "GunBullet"). Unknown fields are problems.
struct CatalogProblem {
  std::string file;
  std::string path;  // JSON pointer, "" for the whole document
  std::string reason;
  std::string ToString() const;  // "file:/path: reason"
};

struct CatalogLoadResult {
  std::optional<CatalogContent> content;  // set only when the document has no problem
  std::vector<CatalogProblem> problems;
  bool ok() const { return content.has_value(); }
};

class CatalogLoader {
 public:
  // $BF_ASSETS/catalog.json, or assets/catalog.json below the working folder.
  static std::string DefaultPath();
  static CatalogLoadResult LoadFile(const std::string& path);
  static CatalogLoadResult LoadText(const std::string& text, const std::string& fileName);
};

}  // namespace bf
