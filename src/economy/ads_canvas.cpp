#include "economy/ads_canvas.h"

#include "content/map_scene.h"
#include "data/data_model.h"
#include "economy/ads_canvas_look.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/physics/box_collider.h"
#include "platform/services/system_info.h"
#include "weapons/weapons_seams.h"

namespace bf {

namespace {

std::string StorePageUrl() {
  DataModel* catalog = DataModel::instance();
  if (!catalog) return "";
  return SystemInfo::Current().platform() == RuntimePlatform::IPhonePlayer ? catalog->gameUrlIOS
                                                                           : catalog->gameUrlAndroid;
}

// Whether the hit comes from the local player's own weapon (and not from a computer player, a
// guard or a stray explosion).
bool FromOurPlayer(int fromWhom) {
  IWeaponsMatch* match = WeaponsSeams::Current().match;
  return fromWhom != 0 && match && match->OurPlayerViewID() == fromWhom;
}

}  // namespace

void AdsCanvas::RegisterTemplate() {
  ObjectTemplates::Register(TEMPLATE, [](GameObject& go) {
    ads_canvas_look::Build(go);
    go.AddComponent<BoxCollider>(ads_canvas_look::BOARD_SIZE, ads_canvas_look::BOARD_CENTER);
    go.AddComponent<AdsCanvas>();
  });
}

void AdsCanvas::Start() {
  DamageReciver2::Start();
  CheckUrl();
}

// A link named by the map wins over the store page; one that is not http(s) is never opened.
void AdsCanvas::CheckUrl() {
  if (urlChecked_) return;
  urlChecked_ = true;
  if (auto* placed = gameObject()->GetComponent<content::PlacedValues>()) {
    auto it = placed->texts.find(URL_TEXT);
    if (it != placed->texts.end()) url = it->second;
  }
  if (url.empty()) url = StorePageUrl();
  if (!url.empty() && !SystemInfo::IsOpenableUrl(url)) {
    Log::Warn("billboard '" + gameObject()->name() + "': its link is not an http(s) address; it stays shut");
    url.clear();
  }
}

void AdsCanvas::Damage(float /*dmg*/, int fromWhom) {
  // A hit can arrive in the frame the billboard was made, before its first start.
  CheckUrl();
  if (hasOpened || url.empty() || !FromOurPlayer(fromWhom)) return;
  hasOpened = true;
  gameObject()->SetActive(false);
  if (!SystemInfo::Current().OpenURL(url)) Log::Warn("billboard: the link could not be opened");
}

}  // namespace bf
