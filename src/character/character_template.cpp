/*
 * Assembles a whole character object from a skin and a set of tunable values, and registers that
 * assembly as a template under each skin's shop id. RegisterAll loads the weapon templates, the
 * values and the catalog, then Register stores one function per skin that calls Build when the
 * template is used. Build makes the body model early, because hit boxes, weapons, animation and
 * jet pack look up named parts in it. The default name, the cached catalog and the extra parts are
 * function-local statics shared by all characters.
 */
#include "character/character_template.h"

#include "character/animated_weapon_adapter.h"
#include "character/animations_events_handler.h"
#include "character/body_part_dmg_receiver.h"
#include "character/character_anim_graph.h"
#include "character/character_animation.h"
#include "character/character_audio_controller.h"
#include "character/character_motor.h"
#include "character/character_pose.h"
#include "character/character_replication.h"
#include "character/character_sound_source.h"
#include "character/jet_pack.h"
#include "character/keyboard_move_input.h"
#include "character/pickup_collector.h"
#include "character/player_clothing_manager.h"
#include "character/player_health.h"
#include "content/character_model.h"
#include "content/content_paths.h"
#include "content/json_reader.h"
#include "content/model_kit.h"
#include "content/model_library.h"
#include "content/palette.h"
#include "data/catalog_loader.h"
#include "data/shop_item.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/text_file.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "weapons/damage_reciver2.h"
#include "weapons/weapon_templates.h"

namespace bf {

namespace {

// Held in a function so that it is constructed on first use, whatever the order of static
// initialisation. Empty means that no skin has been registered yet.
std::string& DefaultName() {
  static std::string name;
  return name;
}

// Null when the body model has no part of that name; the callers either store the null or choose a
// fallback.
Transform* PartTransform(GameObject& root, const char* name) {
  GameObject* go = content::FindDeep(root, name);
  return go ? go->transform() : nullptr;
}

void AddShadow(GameObject& root, CharacterMotor& motor) {
  GameObject* shadow = content::AddPivot(root, "Shadow", {0, 0.02f, 0});
  content::AddPart(
      *shadow, "Blob",
      {content::ShapeKind::Cylinder, {}, {0.9f, 0.01f, 0.9f}, Color{0, 0, 0, 0.35f}, {90, 0, 0}});
  motor.shadowPlane = shadow;
  // Clears the characters' bit from the default mask. The capsule and the hit boxes share that
  // layer, so a ray cast with this mask passes through them to the ground.
  motor.shadowPlaneLayers = Physics::DefaultRaycastLayers & ~LayerMask::GetMask(CHARACTER_LAYER);
}

// A trigger hit box of one body part, on its own object (pickups and climbing volumes meet the
// movement capsule only).
GameObject* AddHitBox(Transform* parent, const char* name, BodyPart part, float multiplier) {
  GameObject* box = GameObject::Create(name, parent);
  box->SetLayer(CHARACTER_LAYER);
  box->SetTag(BodyPartDmgReceiver::TAG);
  auto* receiver = box->AddComponent<BodyPartDmgReceiver>();
  receiver->bodyPart = part;
  receiver->damageMultiplier = multiplier;
  return box;
}

void AddHitBoxes(GameObject& root, const CharacterTemplateValues& values) {
  // A little wider than the capsule, so that shots meet the body part first.
  float width = values.capsuleRadius * 2.0f + 0.1f;
  // With the default values the box is 0.4 * 2 + 0.1 = 0.9 wide against a capsule 0.8 across, and
  // 1.9 * 0.78 = 1.482 high.
  float bodyHeight = values.capsuleHeight * 0.78f;
  GameObject* body = AddHitBox(root.transform(), "BodyHitBox", BodyPart::Body, values.bodyDamageMultiplier);
  // Centred at half its height, so the box stands on the root's origin instead of reaching below
  // it. As a trigger it registers contact without blocking movement.
  body->AddComponent<BoxCollider>(Vector3{width, bodyHeight, width}, Vector3{0, bodyHeight * 0.5f, 0})
      ->SetIsTrigger(true);
  // Under the head part the sphere follows the head as it is animated. A model without one gets
  // the sphere on the root at a fixed height, 1.9 * 0.85 = 1.615 by default.
  Transform* head = PartTransform(root, content::character_parts::HEAD);
  GameObject* headBox =
      AddHitBox(head ? head : root.transform(), "HeadHitBox", BodyPart::Head, values.headDamageMultiplier);
  if (!head) headBox->transform()->SetLocalPosition({0, values.capsuleHeight * 0.85f, 0});
  headBox->AddComponent<SphereCollider>(values.capsuleRadius + 0.05f)->SetIsTrigger(true);
}

// The catalog the animation graph and the wardrobe are built from, read once per process; null
// when it was refused (characters are then built without them).
const CatalogContent* TemplateCatalog() {
  // The static result lives until the process ends, so the returned pointer into it stays valid. A
  // refused load is kept as well and is not tried again.
  static const CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  return result.ok() ? &*result.content : nullptr;
}

// Puts the audio source and its CharacterSoundSource on the same object and links them at once, so
// Awake has nothing to look up. The clip may be null for a source that only plays one-shots by
// name.
AudioSource* AddSoundSource(GameObject& go, AudioClipPtr clip) {
  auto* source = go.AddComponent<AudioSource>();
  source->clip = std::move(clip);
  go.AddComponent<CharacterSoundSource>()->source = source;
  return source;
}

// The hand grenade shown from the throw's start until it leaves the hand.
GameObject* AddHandGrenade(GameObject& root) {
  GameObject* pivot = content::FindDeep(root, content::character_parts::GRENADE_PIVOT);
  // A body without the pivot yields null, which AddAnimation passes on to both of its users.
  if (!pivot) return nullptr;
  GameObject* grenade =
      content::AddPart(*pivot, "HandGrenade",
                       {content::ShapeKind::Sphere, {}, {0.18f, 0.22f, 0.18f}, Color::FromRGB(0x3B5323)});
  grenade->SetActive(false);
  return grenade;
}

// The animator with its driver, clip-event relay and pose on the body's model object, the
// clothing and the voice on the root. The footsteps loop on the root's own source.
void AddAnimation(GameObject& root, CharacterMotor& motor) {
  const CatalogContent* catalog = TemplateCatalog();
  GameObject* model = content::FindDeep(root, content::character_parts::MODEL);
  // Without the catalog or the model part the character is still usable, but has no animator,
  // wardrobe, footsteps or voice.
  if (!catalog || !model) return;
  // The pieces must be in place by the time PlayerClothingManager::Awake runs, since it records
  // the first active piece of each slot as the one worn.
  PlayerClothingManager::BuildWardrobe(root, *catalog);
  root.AddComponent<AnimatedWeaponAdapter>();
  // One grenade object is shared: the animation and the clip-event handler below both refer to it.
  GameObject* grenade = AddHandGrenade(root);
  auto* animation = model->AddComponent<CharacterAnimation>();
  animation->characterMotor = &motor;
  animation->grenade.Reset(grenade);
  animation->animator = model->AddComponent<Animator>(CharacterAnimGraph(*catalog));
  auto* events = model->AddComponent<AnimationsEventsHandler>();
  events->characterMotor = &motor;
  events->grenade.Reset(grenade);
  events->characterAnimation = animation;
  // The pose works on the same animator instance as the animation driver, so this comes after the
  // animator is created.
  model->AddComponent<CharacterPose>()->animator = animation->animator;
  root.AddComponent<PlayerClothingManager>();
  AddSoundSource(root, AudioClips::Step());
  // The voice has a child object of its own, so that stopping the footsteps loop acts on a
  // different audio source from the one that plays the calls.
  GameObject* voice = GameObject::Create("Voice", root.transform());
  AddSoundSource(*voice, nullptr);
  // Taken from the child on purpose: the same lookup on the root would find the footsteps source.
  root.AddComponent<CharacterAudioController>()->audioSource = voice->GetComponent<CharacterSoundSource>();
}

// The jet pack on the character's back: two tanks with their nozzles, a flame and a roar under
// each that run while it flies.
void AddJetPack(GameObject& root) {
  // Hung on the upper body so that it moves with it; a model without that part carries the pack on
  // the root.
  GameObject* back = content::FindDeep(root, content::character_parts::TOP_BODY);
  GameObject* go = GameObject::Create("JetPack", (back ? back : &root)->transform());
  go->transform()->SetLocalPosition({0, 0.22f, -0.42f});
  auto* pack = go->AddComponent<JetPack>();
  using K = content::ShapeKind;
  namespace pal = content::palette;
  content::AddPart(*go, "Harness", {K::Box, {0, 0.05f, 0.04f}, {0.5f, 0.12f, 0.08f}, pal::Charcoal});
  // Runs once per side, giving x = -0.14 and x = 0.14, so everything in the loop exists twice.
  for (int side : {-1, 1}) {
    float x = side * 0.14f;
    content::AddPart(*go, "Tank", {K::Capsule, {x, 0, 0}, {0.2f, 0.5f, 0.2f}, pal::Steel});
    content::AddPart(*go, "Nozzle",
                     {K::Cone, {x, -0.3f, 0}, {0.14f, 0.12f, 0.14f}, pal::Charcoal, {180, 0, 0}});
    GameObject* flame = content::AddPart(
        *go, "JetFlame", {K::Cone, {x, -0.52f, 0}, {0.14f, 0.34f, 0.14f}, pal::Orange, {180, 0, 0}});
    if (auto* r = flame->GetComponent<MeshRenderer>()) {
      r->material = Material::Glow(Color::FromRGB(0xFFB347), 0.9f);
      r->castShadows = false;
    }
    // A child of the flame, so that showing or hiding the flame does the same to its sparks;
    // JetPack keeps references to the flames only.
    auto* sparks = GameObject::Create("Sparks", flame->transform())->AddComponent<ParticleSystem>();
    // Adds to the flame's own turn of 180 degrees about the same axis, which leaves the emitter at
    // 90 degrees relative to the pack.
    sparks->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    sparks->loop = true;
    sparks->rateOverTime = 40;
    sparks->startLifetime = MinMax(0.15f, 0.3f);
    sparks->startSpeed = MinMax(3.0f, 5.0f);
    sparks->startSize = MinMax(0.08f, 0.16f);
    sparks->startColor = Color::FromRGB(0xFFD54F);
    sparks->startColorAlt = Color::FromRGB(0xFF7043);
    sparks->additive = true;
    // Sparks already emitted stay where they are in the world and trail behind a moving character,
    // instead of being carried along with it.
    sparks->simulationSpace = ParticleSystem::Space::World;
    // Hidden until JetPack::StartEngine shows it.
    flame->SetActive(false);
    pack->jetFlames.emplace_back(flame);
  }
  auto* roar = go->AddComponent<AudioSource>();
  // The explosion clip, looped, quiet and played 1.8 times as fast, serves as the engine's roar.
  // It is only set up here; StartEngine plays it.
  roar->clip = AudioClips::Explosion();
  roar->loop = true;
  roar->volume = 0.3f;
  roar->pitch = 1.8f;
  roar->spatialBlend = 1.0f;
  pack->engineSound.Reset(roar);
}

// Built on first use like DefaultName, so parts may be added from static initialisers. Build runs
// them in the order they were added.
std::vector<std::function<void(GameObject&)>>& ExtraParts() {
  static std::vector<std::function<void(GameObject&)>> parts;
  return parts;
}

}  // namespace

// The order matters: the body model comes before everything that searches it for parts, and the
// motor before the helpers that take it as an argument. The extra parts run last and find a
// complete character.
void CharacterTemplates::Build(GameObject& root, const CharacterSkin& skin,
                               const CharacterTemplateValues& values) {
  root.SetLayer(CHARACTER_LAYER);
  root.AddComponent<NetworkView>();
  root.AddComponent<ShopItem>()->id = skin.shopId;  // the stored weapon choice is per skin
  auto* capsule = root.AddComponent<CharacterController>();
  capsule->SetRadius(values.capsuleRadius);
  capsule->SetHeight(values.capsuleHeight);
  // Raises the capsule by half its height so that its bottom sits at the root's origin: 1.9 high
  // gives a centre at 0.95.
  capsule->SetCenter({0, values.capsuleHeight * 0.5f, 0});
  content::ModelParams look;
  look.color = skin.color;
  look.accent = skin.accentColor;
  // When the library cannot supply the model, the body is built in code from the same colours, so
  // the character is not left without one.
  if (!content::ModelLibrary::Build(root, content::ModelFamily::Character, skin.model, look))
    content::BuildCharacterBody(root, look);
  root.AddComponent<TPSCamSettingsList>()->camSettingsList = DefaultCharacterCamSettings();
  auto* motor = root.AddComponent<CharacterMotor>();
  motor->characterController = capsule;
  motor->SpeedValue = values.SpeedValue;
  motor->gravity = values.gravity;
  motor->jumpSpeed = values.jumpSpeed;
  motor->MAX_NEGATIVE_SPEED_VALUE = values.MAX_NEGATIVE_SPEED_VALUE;
  motor->playerInfo.max_hp = values.max_hp;
  // The current hit points are a separate float and must be set along with the maximum, so that
  // the character starts at full health.
  motor->playerInfo.hitPoints = static_cast<float>(values.max_hp);
  // These three pivots are null when the model lacks the part.
  motor->topBody = PartTransform(root, content::character_parts::TOP_BODY);
  motor->hudPivot = PartTransform(root, content::character_parts::HUD_PIVOT);
  motor->grenagePivot = PartTransform(root, content::character_parts::GRENADE_PIVOT);
  AddShadow(root, *motor);
  root.AddComponent<DamageReciver2>();
  root.AddComponent<PlayerHealth>();
  root.AddComponent<PickupCollector>();
  root.AddComponent<CharacterReplication>();
  AddHitBoxes(root, values);
  // A model without the weapon hand gets no weapon set, so code that looks for a weapon manager
  // has to accept null.
  if (GameObject* hand = content::FindDeep(root, content::character_parts::GUNS))
    WeaponTemplates::AttachWeaponSet(root, *hand);
  AddAnimation(root, *motor);
  AddJetPack(root);
  root.AddComponent<KeyboardMoveInput>();
  for (const auto& part : ExtraParts()) part(root);
}

void CharacterTemplates::AddExtraPart(std::function<void(GameObject&)> part) {
  ExtraParts().push_back(std::move(part));
}

void CharacterTemplates::Register(const std::vector<CharacterSkin>& skins,
                                  const CharacterTemplateValues& values) {
  for (const CharacterSkin& skin : skins) {
    // A skin without an id has no name to register under.
    if (skin.shopId.empty()) continue;
    // The first skin with an id sets the default, and later calls to Register leave it alone.
    if (DefaultName().empty()) DefaultName() = skin.shopId;
    // Captures the skin and the values by copy, because the template outlives the caller's vector
    // and values.
    ObjectTemplates::Register(skin.shopId, [skin, values](GameObject& go) { Build(go, skin, values); });
  }
}

// Keeps the catalog's order, which decides the default template: Register takes the first skin
// that has an id.
std::vector<CharacterSkin> CharacterTemplates::SkinsOf(const CatalogContent& catalog) {
  std::vector<CharacterSkin> skins;
  for (const auto& player : catalog.Players) {
    if (!player) continue;
    CharacterSkin skin;
    // Entries without a shop id go by their template name. If that is empty too, Register drops
    // the skin.
    skin.shopId = player->shopId().empty() ? player->templateName : player->shopId();
    // An empty model name keeps the default model set in CharacterSkin.
    if (!player->model.empty()) skin.model = player->model;
    skin.color = player->color;
    skin.accentColor = player->accentColor;
    skins.push_back(std::move(skin));
  }
  return skins;
}

// All or nothing: the file is read into a second object, which is returned only if no problem was
// found. With a SpeedValue of 9 and one faulty entry elsewhere, the result is the built-in 7 and
// every other default, never a mixture.
CharacterTemplateValues CharacterTemplates::LoadValues(const std::string& path) {
  CharacterTemplateValues values;
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    Log::Warn("character values " + path + " not found; using the built-in ones");
    return values;
  }
  content::ProblemList problems(path);
  content::JsonReader reader(problems);
  CharacterTemplateValues read;
  // The fields start from the defaults of CharacterTemplateValues, so one that the reader does not
  // write keeps its default.
  reader.Read(*text, [&](const bf::Json& doc) {
    if (!reader.ExpectObject(doc, "")) return;
    reader.OnlyKeys(doc, "",
                    {"SpeedValue", "gravity", "jumpSpeed", "MAX_NEGATIVE_SPEED_VALUE", "capsuleRadius",
                     "capsuleHeight", "max_hp", "bodyDamageMultiplier", "headDamageMultiplier"});
    reader.ReadFloat(doc, "SpeedValue", "", read.SpeedValue, false);
    reader.ReadFloat(doc, "gravity", "", read.gravity, false);
    reader.ReadFloat(doc, "jumpSpeed", "", read.jumpSpeed, false);
    reader.ReadFloat(doc, "MAX_NEGATIVE_SPEED_VALUE", "", read.MAX_NEGATIVE_SPEED_VALUE, false);
    reader.ReadFloat(doc, "capsuleRadius", "", read.capsuleRadius, false);
    reader.ReadFloat(doc, "capsuleHeight", "", read.capsuleHeight, false);
    reader.ReadInt(doc, "max_hp", "", read.max_hp, 1, 100000, false);
    reader.ReadFloat(doc, "bodyDamageMultiplier", "", read.bodyDamageMultiplier, false);
    reader.ReadFloat(doc, "headDamageMultiplier", "", read.headDamageMultiplier, false);
  });
  if (!problems.empty()) {
    problems.Log();
    return values;
  }
  return read;
}

void CharacterTemplates::RegisterAll() {
  static bool done = false;
  if (done) return;
  // Set before the work begins, so a refused catalog is not loaded again by a later call.
  done = true;
  RegisterWeaponTemplates();  // every character carries the weapon set
  CharacterTemplateValues values = LoadValues(content::AssetPath("templates/character.json"));
  CatalogLoadResult catalog = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  if (!catalog.ok()) {
    Log::Error("character templates: the catalog was refused; only the default character is registered");
    // Only the id is given; model and colours keep the defaults of CharacterSkin. This also makes
    // it the default template unless an earlier Register call has set one.
    Register({CharacterSkin{"rooster_classic"}}, values);
    return;
  }
  Register(SkinsOf(*catalog.content), values);
}

// Returns a reference to the shared string, which is empty until a skin with an id has been
// registered.
const std::string& CharacterTemplates::DefaultTemplateName() { return DefaultName(); }

}  // namespace bf
