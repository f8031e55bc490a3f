// The character's side of bodyguards: calling one from the catalog to stand ahead and to the
// left of it, and sending it away.
#include "character/character_motor.h"
#include "character/companion.h"
#include "data/data_model.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/net/network.h"

namespace bf {

namespace {
// Distances in world units along the character's own forward and right axes, so the spot turns
// with the character.
constexpr float AHEAD = 3.0f;
constexpr float LEFT = 2.0f;
}  // namespace

bool CharacterMotor::CallBodyguard(const std::string& guardId) {
  DataModel* dm = DataModel::instance();
  std::string templateName = dm ? dm->BodyguardTemplateName(guardId) : std::string();
  if (templateName.empty()) {
    Log::Warn("no bodyguard " + guardId + " in the catalog");
    return false;
  }
  // The old bodyguard goes only once the id is known to the catalog: an unknown id leaves the
  // present one standing, while a spawn that fails below leaves none.
  DestroyCurrentBodyguard();
  Transform* t = transform();
  // At the origin facing +Z this gives (-2, 0, 3).
  Vector3 at = t->position() + t->forward() * AHEAD - t->right() * LEFT;
  GameObject* go = Network::inRoom() ? Network::Instantiate(templateName, at, t->rotation())
                                     : ObjectTemplates::Instantiate(templateName, at, t->rotation());
  if (!go) return false;
  myBodyguard_.Reset(go);
  // A bodyguard without an ICompanion component is still kept; it just gets no owner.
  if (auto* companion = go->GetComponent<ICompanion>()) companion->SetOwner(this);
  Log::Info("bodyguard " + guardId + " called");
  return true;
}

void CharacterMotor::DestroyCurrentBodyguard() {
  GameObject* go = myBodyguard_.get();
  if (!go) return;
  // Emptied before the destruction, so MyBodyguard() no longer hands out an object that is going
  // away.
  myBodyguard_.Reset();
  if (Network::inRoom())
    Network::Destroy(go);
  else
    Device::Current().world().Destroy(go);
}

}  // namespace bf
