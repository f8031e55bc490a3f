/*
 * Turns a table of zombie kinds into object templates. RegisterAll hands the template registry one
 * builder per kind, and running that builder puts the network, collision, navigation, model and
 * behaviour components on an empty root object. Body measures scale with the kind's size, so
 * capsule, hit box, agent and bite range stay in proportion.
 */
#include "ai/zombie_templates.h"

#include "ai/inv_zombie.h"
#include "content/model_library.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/net/network_transform_sync.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace bf {

namespace {

constexpr float BODY_HEIGHT = 1.9f;
constexpr float BODY_RADIUS = 0.4f;

void Build(GameObject& root, const ZombieKind& kind) {
  root.AddComponent<NetworkView>();
  root.AddComponent<NetworkTransformSync>();
  // The brute, at size 1.35, comes out 2.565 tall with a radius of 0.54.
  float height = BODY_HEIGHT * kind.size, radius = BODY_RADIUS * kind.size;
  auto* capsule = root.AddComponent<CharacterController>();
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  // Raising the centre by half the height puts the capsule's bottom at the root's origin.
  capsule->SetCenter({0, height * 0.5f, 0});
  // Shots meet the hit box, a little wider than the capsule.
  root.AddComponent<BoxCollider>(Vector3{radius * 2.3f, height * 0.95f, radius * 2.3f},
                                 Vector3{0, height * 0.5f, 0})
      ->SetIsTrigger(true);
  auto* agent = root.AddComponent<NavMeshAgent>();
  agent->speed = kind.speed;
  // The agent gets the capsule's measures, so both ways of walking use the same body size.
  agent->radius = radius;
  agent->height = height;
  agent->stoppingDistance = 0.8f;
  agent->SetEnabled(false);  // the zombie turns it on where it walks the mesh
  content::ModelParams look;
  look.color = Color::FromRGB(kind.color);
  look.accent = Color::FromRGB(0x5D4037);
  look.size = kind.size;
  content::ModelLibrary::Build(root, content::ModelFamily::Character, kind.model, look);
  // Added after the capsule and the agent because its Awake looks both up on this object.
  auto* zombie = root.AddComponent<InvZombie>();
  zombie->hp = kind.hp;
  zombie->damagePerAttack = kind.damagePerAttack;
  // The radius is added so that a wide body does not use up its own reach: 2.04 for the brute,
  // 1.82 for the chicken.
  zombie->attackDist = 1.5f + radius;
  zombie->chestHeight = height * 0.62f;
}

}  // namespace

const std::vector<ZombieKind>& ZombieTemplates::Kinds() {
  // Values follow the field order of ZombieKind: template, model, size, hit points, speed, damage,
  // colour. Reordering the rows also changes which wave weight each one gets.
  static const std::vector<ZombieKind> kinds = {
      {"ZombieWalker", "zombie", 1.0f, 60, 3.0f, 12, 0x8BC34A},
      {"ZombieRunner", "zombie", 0.9f, 40, 4.6f, 8, 0xAED581},
      {"ZombieChicken", "rooster_zombie", 0.8f, 30, 5.2f, 6, 0x9CCC65},
      {"ZombieBrute", "zombie", 1.35f, 220, 2.4f, 30, 0x689F38},
  };
  return kinds;
}

void ZombieTemplates::RegisterAll() {
  static bool done = false;
  // The flag is set in the same step that tests it, so a repeated call returns before registering
  // anything twice.
  if (std::exchange(done, true)) return;
  // Each builder captures its own copy of the kind.
  for (const ZombieKind& kind : Kinds())
    ObjectTemplates::Register(kind.templateName, [kind](GameObject& root) { Build(root, kind); });
}

}  // namespace bf
