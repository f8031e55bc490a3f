/*
 * Turns the catalog's bodyguards into object templates that can be spawned by name. The catalog is
 * read on first use into a list that lives as long as the process; RegisterAll gives each entry a
 * builder, and the builder assembles the components and copies the entry's figures onto the new
 * Bodyguard.
 */
#include "ai/bodyguard_templates.h"

#include <utility>

#include "ai/bodyguard.h"
#include "content/model_library.h"
#include "data/catalog_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/net/network_transform_sync.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace bf {

namespace {

constexpr float BODY_HEIGHT = 1.9f;
constexpr float BODY_RADIUS = 0.4f;

// On a failed load it logs the problems and returns an empty list, which Kinds then keeps for the
// rest of the process.
std::vector<BodyguardKind> LoadKinds() {
  std::vector<BodyguardKind> out;
  CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  if (!result.ok()) {
    for (const auto& p : result.problems) Log::Error(p.ToString());
    return out;
  }
  for (const auto& g : result.content->Bodyguards)
    out.push_back({g->templateName, g->shopId(), g->model, g->color, g->hp, g->damagePerAttack, g->attackDist,
                   g->speed});
  return out;
}

void Build(GameObject& root, const BodyguardKind& kind) {
  root.AddComponent<NetworkView>();
  root.AddComponent<NetworkTransformSync>();
  auto* capsule = root.AddComponent<CharacterController>();
  capsule->SetRadius(BODY_RADIUS);
  capsule->SetHeight(BODY_HEIGHT);
  // The centre sits at half the height, 0.95 m, which puts the feet at the object's origin.
  capsule->SetCenter({0, BODY_HEIGHT * 0.5f, 0});
  // Shots and blows meet the hit box, a little wider than the capsule.
  root.AddComponent<BoxCollider>(Vector3{BODY_RADIUS * 2.3f, BODY_HEIGHT * 0.95f, BODY_RADIUS * 2.3f},
                                 Vector3{0, BODY_HEIGHT * 0.5f, 0})
      ->SetIsTrigger(true);
  content::ModelParams look;
  look.color = kind.color;
  // A missing model is logged and the guard is still built, without a body to see.
  if (!content::ModelLibrary::Build(root, content::ModelFamily::Character, kind.model, look))
    Log::Warn("bodyguard " + kind.templateName + ": no model \"" + kind.model + "\"");
  // Added last, after the view and capsule that its Awake looks up.
  auto* guard = root.AddComponent<Bodyguard>();
  guard->hp = kind.hp;
  guard->damagePerAttack = kind.damagePerAttack;
  guard->attackDist = kind.attackDist;
  guard->speed = kind.speed;
}

}  // namespace

const std::vector<BodyguardKind>& BodyguardTemplates::Kinds() {
  static const std::vector<BodyguardKind> kinds = LoadKinds();
  return kinds;
}

// Returns the first match, or null; the pointer stays valid because the list never changes.
const BodyguardKind* BodyguardTemplates::Find(const std::string& idOrTemplate) {
  for (const BodyguardKind& k : Kinds())
    if (k.id == idOrTemplate || k.templateName == idOrTemplate) return &k;
  return nullptr;
}

void BodyguardTemplates::RegisterAll() {
  static bool done = false;
  if (std::exchange(done, true)) return;
  // The builder keeps a reference to the entry and not a copy, which relies on Kinds returning its
  // static list.
  for (const BodyguardKind& kind : Kinds())
    ObjectTemplates::Register(kind.templateName, [&kind](GameObject& root) { Build(root, kind); });
}

}  // namespace bf
