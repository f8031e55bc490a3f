/*
 * Keeps one floating tag per character or vehicle id and places the tags in LateUpdate. Players
 * arrive through join events or CatchUp, vehicles through CreateCarTeamIndicator; both wait in a
 * sequence until our own player exists, then go through SpawnTag into huds. PlaceTag projects a
 * tag's target onto the canvas and drops the tag once the target is gone. Damage numbers take a
 * separate path, from the weapons seam through a pool, and are not kept in huds.
 */
#include "ui/hud_manager.h"

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/pool/object_pool.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/damage_number.h"
#include "ui/hud_seams.h"
#include "ui/hud_style.h"
#include "ui/player_ui_hud.h"

namespace bf {

HUDManager* HUDManager::instance() { return Device::Current().Get<HUDManagerStatics>().instance; }

HUDManager::HUDManager()
    : hudTemplate(PlayerUIHUD::TEMPLATE),
      textDmgTemplate(DamageNumber::TEMPLATE),
      dmgTextColor(hud_style::DAMAGE_TEXT) {}

void HUDManager::Awake() {
  Device::Current().Get<HUDManagerStatics>().instance = this;
  WeaponsSeams::Current().damageNumbers = this;
  ObjectPool::CreatePool(textDmgTemplate, DAMAGE_POOL_SIZE);
  // A canvas assigned beforehand is kept; otherwise the nearest one above this object is used.
  if (!canvas) canvas.Reset(gameObject()->GetComponentInParent<Canvas>());
}

void HUDManager::Start() {
  cam.Reset(Camera::main());
  // Covers players who join from here on; CatchUp handles those already in the match.
  GameController::PlayerJoined().Subscribe(this, [this](CharacterMotor* p) { OnNewPlayerConnected(p); });
  GameController::PlayerDisconnected().Subscribe(this,
                                                 [this](CharacterMotor* p) { OnNewPlayerDisonnected(p); });
}

void HUDManager::OnDestroy() {
  auto& s = Device::Current().Get<HUDManagerStatics>();
  if (s.instance == this) s.instance = nullptr;
  // Both registrations are cleared only while they still point here, so a successor's are not
  // wiped.
  if (WeaponsSeams::Current().damageNumbers == this) WeaponsSeams::Current().damageNumbers = nullptr;
}

bool HUDManager::MatchReady() const {
  GameController* gc = GameController::instance();
  return gc && gc->OurPlayer;
}

float HUDManager::CanvasScale() const {
  Canvas* c = canvas.get();
  // Without a canvas, one pixel counts as one canvas unit.
  return c ? c->scaleFactor() : 1.0f;
}

PlayerUIHUD* HUDManager::FindHud(int id) const {
  for (const auto& h : huds)
    if (PlayerUIHUD* hud = h.get(); hud && hud->id == id) return hud;
  return nullptr;
}

// --- creating and removing tags ---------------------------------------------------------------

void HUDManager::OnNewPlayerConnected(CharacterMotor* player) {
  if (player) StartSequence(CreatePlayerHUD(Ref<CharacterMotor>(player)));
}

void HUDManager::OnNewPlayerDisonnected(CharacterMotor* player) {
  if (!player) return;
  int id = player->ViewId();
  for (auto it = huds.begin(); it != huds.end(); ++it) {
    PlayerUIHUD* hud = it->get();
    if (!hud || hud->id != id) continue;
    hud->gameObject()->world()->Destroy(hud->gameObject());
    // Erasing invalidates the iterator, so the loop must end here; FindHud's check before spawning
    // keeps player ids from repeating.
    huds.erase(it);
    return;
  }
}

// Holds a Ref rather than a bare pointer because frames pass while it waits, and the player may be
// destroyed meanwhile.
Sequence HUDManager::CreatePlayerHUD(Ref<CharacterMotor> player) {
  while (!MatchReady()) co_await WaitFrame{};
  CharacterMotor* p = player.get();
  // Checked after the wait: a player reported by both the join event and CatchUp has two sequences
  // running, and the second one stops here.
  if (!p || FindHud(p->ViewId())) co_return;
  if (PlayerUIHUD* hud =
          SpawnTag(p->ViewId(), p->hudPivot ? p->hudPivot : p->transform(), p->playerInfo.name, p->myTeam))
    hud->player.Reset(p);
}

void HUDManager::CreateCarTeamIndicator(IHudVehicle& car) {
  // The interface is not a Component, so the cast is needed to get a Ref that survives the
  // waiting; a vehicle that is not a component gets no tag.
  if (auto* c = dynamic_cast<Component*>(&car)) StartSequence(CreateCarHUD(Ref<Component>(c)));
}

Sequence HUDManager::CreateCarHUD(Ref<Component> car) {
  for (int i = 0; i < 3; ++i) co_await WaitFrame{};
  while (!MatchReady()) co_await WaitFrame{};
  // The vehicle is looked up again after the waits, so the driver, name and team are those of this
  // moment, not of the call.
  auto* vehicle = dynamic_cast<IHudVehicle*>(car.get());
  if (!vehicle || FindHud(vehicle->ViewId())) co_return;
  CharacterMotor* driver = vehicle->myDriver();
  std::string name = driver ? driver->playerInfo.name : NO_DRIVER_NAME;
  TeamID team = driver ? driver->myTeam : TeamID::None;
  // hud->player stays empty for a vehicle, so PlaceTag skips the alive, sight and health steps and
  // just positions the tag.
  if (PlayerUIHUD* hud = SpawnTag(vehicle->ViewId(), vehicle->hudPivot(), name, team)) hud->ShowHpLine(false);
}

void HUDManager::RemoveCarTeamIndicator(const IHudVehicle& car) {
  int id = car.ViewId();
  std::erase_if(huds, [id](const Ref<PlayerUIHUD>& h) {
    PlayerUIHUD* hud = h.get();
    if (!hud || hud->id != id) return false;
    hud->gameObject()->world()->Destroy(hud->gameObject());
    return true;
  });
}

// Returns null when the template gives no object or the object has no PlayerUIHUD; huds is then
// left unchanged.
PlayerUIHUD* HUDManager::SpawnTag(int id, Transform* target, const std::string& name, TeamID team) {
  GameObject* go =
      ObjectTemplates::Instantiate(hudTemplate, Vector3::zero(), Quaternion::identity(),
                                   [this](GameObject& g) { g.transform()->SetParent(transform(), false); });
  PlayerUIHUD* hud = go ? go->GetComponent<PlayerUIHUD>() : nullptr;
  if (!hud) return nullptr;
  go->transform()->SetLocalScale(Vector3::one());
  hud->id = id;
  // A tag without a target is removed by PlaceTag on its next pass.
  hud->target.Reset(target ? target->gameObject() : nullptr);
  hud->SetName(name);
  if (GameController* gc = GameController::instance()) hud->SetColor(gc->GetTeamColor(team));
  // Keeps the new tag out of view until LateUpdate has worked out its real position.
  if (auto* rt = hud->rectTransform.get()) rt->anchoredPosition = OFF_SCREEN;
  huds.emplace_back(hud);
  return hud;
}

void HUDManager::ShowHUDofPlayer(CharacterMotor* player, bool show) {
  if (!player) return;
  if (PlayerUIHUD* hud = FindHud(player->ViewId())) hud->gameObject()->SetActive(show);
}

// --- every frame ------------------------------------------------------------------------------

void HUDManager::CatchUp() {
  // Runs once, on the first frame our player exists; an earlier pass could miss players not yet
  // listed.
  if (initialized || !MatchReady()) return;
  for (CharacterMotor* p : GameController::instance()->Players) OnNewPlayerConnected(p);
  initialized = true;
}

void HUDManager::LateUpdate() {
  CatchUp();
  // The camera may be missing at Start or be replaced later, so an empty reference is looked up
  // again.
  if (!cam) cam.Reset(Camera::main());
  for (size_t i = 0; i < huds.size(); ++i) {
    bufHud = huds[i].get();
    if (!bufHud) continue;
    // PlaceTag has just erased an entry and shifted the ones after it, so the index no longer
    // fits; the remaining tags are placed next frame.
    if (!PlaceTag(*bufHud, i)) break;
  }
  bufHud = nullptr;
}

bool HUDManager::PlaceTag(PlayerUIHUD& hud, size_t index) {
  GameObject* targetGo = hud.target.get();
  if (!targetGo) {
    hud.gameObject()->world()->Destroy(hud.gameObject());
    huds.erase(huds.begin() + static_cast<std::ptrdiff_t>(index));
    return false;
  }
  if (CharacterMotor* p = hud.player.get()) {
    // The early return also skips positioning; the tag is switched by the sight rule again once
    // the player is alive.
    if (!p->IsAlive()) {
      hud.gameObject()->SetActive(false);
      return true;
    }
    // With the last sighting at 10.00, the tag is on at 10.10 and off at 10.20, as the window is
    // 0.13 seconds.
    hud.gameObject()->SetActive(Time::time() - p->lastAtGunPointTime < SIGHT_SHOW_TIME);
    // A maximum of zero would divide by zero, so the line is drawn empty instead.
    hud.UpdateHP_K(p->playerInfo.max_hp > 0 ? p->HP() / static_cast<float>(p->playerInfo.max_hp) : 0.0f);
  }
  RectTransform* rt = hud.rectTransform.get();
  Camera* c = cam.get();
  if (!rt || !c) return true;
  Transform* target = targetGo->transform();
  ViewportPosition = c->WorldToViewportPoint(target->position());
  // A point behind the camera still projects to screen coordinates, which would put the tag over
  // something in front.
  if (ViewportPosition.z < 0) {
    rt->anchoredPosition = OFF_SCREEN;
    return true;
  }
  Vector3 screen = c->WorldToScreenPoint(target->position());
  screenPointUnscaled = {screen.x, screen.y};
  // Screen pixels become canvas units: at a scale of 1.5, pixel 960 lands at 640.
  WorldObject_ScreenPosition = screenPointUnscaled / CanvasScale();
  rt->anchoredPosition = WorldObject_ScreenPosition;
  return true;
}

// --- damage numbers ---------------------------------------------------------------------------

void HUDManager::ShowTextDamage(float dmg, Vector3 point) {
  // Damage can be reported before Start has set cam, so the main camera stands in.
  Camera* c = cam ? cam.get() : Camera::main();
  if (!c) return;
  Vector3 screen = c->WorldToScreenPoint(point);
  if (screen.z < 0) return;  // a hit behind the view would show mirrored on the screen
  GameObject* go = ObjectPool::Spawn(textDmgTemplate, transform(), Vector3::zero(), Quaternion::identity());
  auto* number = go ? go->GetComponent<DamageNumber>() : nullptr;
  if (!number) return;
  // Spawning under this transform can leave another scale on the object, so it is set back to one.
  go->transform()->SetLocalScale(Vector3::one());
  float scale = CanvasScale();
  // The climb is a share of the screen height in canvas units, so it looks alike at any
  // resolution: 1080 pixels at a scale of 1.5 count as 720.
  float rise = DamageNumber::RISE_OF_SCREEN * static_cast<float>(Screen::height()) / scale;
  number->Play(dmg, Vector2{screen.x, screen.y} / scale, rise, dmgTextColor);
}

}  // namespace bf
