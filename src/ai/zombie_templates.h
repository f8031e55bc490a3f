// The zombie kinds of zombie survival as network templates: a cartoon zombie body, the capsule
// it walks with off the mesh, a hit box, the mesh agent and the transform stream. Each kind
// has its own size, speed, toughness and bite.
#pragma once

#include <string>
#include <vector>

namespace bf {

struct ZombieKind {
  std::string templateName;
  std::string model;  // model family "character" name
  float size = 1.0f;
  float hp = 60.0f;
  float speed = 3.0f;
  float damagePerAttack = 12.0f;
  unsigned color = 0x8BC34A;
};

class ZombieTemplates {
 public:
  // In the order of the wave weights (the manager's default templates).
  static const std::vector<ZombieKind>& Kinds();
  // Registers every kind once per process.
  static void RegisterAll();
};

}  // namespace bf
