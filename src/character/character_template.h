// The character object templates: one per skin, registered under the skin's shop id, each a
// body model of that skin with the movement capsule, a network view, the motor, its hit points
// and hit boxes, its replication, the weapon set, the jet pack and the blob shadow. Tunable
// values come from assets/templates/character.json.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class GameObject;
struct CatalogContent;

// The physics layer of characters (the blob shadow never lands on it).
inline constexpr int CHARACTER_LAYER = 8;

struct CharacterTemplateValues {
  float SpeedValue = 7.0f;
  float gravity = 20.0f;
  float jumpSpeed = 11.0f;
  float MAX_NEGATIVE_SPEED_VALUE = 30.0f;
  float capsuleRadius = 0.4f;
  float capsuleHeight = 1.9f;
  int max_hp = 100;
  float bodyDamageMultiplier = 1.0f;
  float headDamageMultiplier = 2.0f;
};

// The look of one skin.
struct CharacterSkin {
  std::string shopId;
  std::string model = "rooster";
  Color color = Color::white();
  Color accentColor = Color::FromRGB(0xE53935);
};

class CharacterTemplates {
 public:
  // Reads the catalog document's skins and the tunable values and registers every skin's
  // template (once per process; later calls do nothing).
  static void RegisterAll();
  // Registers the given skins (tests and tools); a skin already registered is replaced.
  static void Register(const std::vector<CharacterSkin>& skins, const CharacterTemplateValues& values);
  static std::vector<CharacterSkin> SkinsOf(const CatalogContent& catalog);
  // The values file, or the defaults (with a log line) when it is absent or refused.
  static CharacterTemplateValues LoadValues(const std::string& path);
  // The first skin registered: the fallback for a selected skin that has no template.
  static const std::string& DefaultTemplateName();
  // Builds one character under `root` (what the registered template does).
  static void Build(GameObject& root, const CharacterSkin& skin, const CharacterTemplateValues& values);
  // A part the modules above the character give every character they build from now on (the
  // match's chat); added last, before any of the character's components wake.
  static void AddExtraPart(std::function<void(GameObject&)> part);
};

}  // namespace bf
