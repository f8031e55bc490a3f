// A billboard in the world that shows our own promotion. The first shot of the local player
// that hits it opens its link (the game's store page unless the map names another) and takes
// the billboard down; other hits, and shots of anyone else, leave it standing.
#pragma once

#include <string>

#include "weapons/damage_reciver2.h"

namespace bf {

class AdsCanvas : public DamageReciver2 {
 public:
  // The object template maps place, and the map text that names another link.
  static constexpr const char* TEMPLATE = "AdsCanvas";
  static constexpr const char* URL_TEXT = "url";

  std::string url;
  bool hasOpened = false;

  // Registers the billboard's template (its look, collider and this component).
  static void RegisterTemplate();

  void Start() override;
  void Damage(float dmg, int fromWhom) override;
  void Heal(float /*val*/) override {}

 private:
  bool urlChecked_ = false;
  void CheckUrl();
};

}  // namespace bf
