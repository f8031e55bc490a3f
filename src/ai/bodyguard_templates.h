// The catalog's bodyguards as network templates (Bodyguard_Boxer ...): the cartoon body of its
// model, the capsule it runs with, a hit box, the transform stream and the companion itself
// with the catalog's hit points, blow and reach.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

struct BodyguardKind {
  std::string templateName;
  std::string id;  // shop id (guard_boxer ...)
  std::string model;
  Color color;
  float hp = 100, damagePerAttack = 10, attackDist = 1.6f, speed = 8;
};

class BodyguardTemplates {
 public:
  // The catalog's bodyguards (read once per process).
  static const std::vector<BodyguardKind>& Kinds();
  static const BodyguardKind* Find(const std::string& idOrTemplate);
  // Registers every bodyguard once per process.
  static void RegisterAll();
};

}  // namespace bf
