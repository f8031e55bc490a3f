#include "ui/damage_fx_widget.h"

#include <algorithm>
#include <cmath>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tween.h"
#include "ui/hud_style.h"

namespace bf {

namespace {

// A turn in the screen plane that takes the element's "up" along `dir`.
Quaternion UpAlong(Vector2 dir) {
  if (dir.sqrMagnitude() < 1e-8f) return Quaternion::identity();
  float angle = std::atan2(dir.x, dir.y) * Mathf::Rad2Deg;
  Quaternion q = Quaternion::AngleAxis(-angle, Vector3::forward());
  Vector3 up = q * Vector3::up();
  Vector2 n = dir.normalized();
  if (up.x * n.x + up.y * n.y < 0.99f) q = Quaternion::AngleAxis(angle, Vector3::forward());
  return q;
}

}  // namespace

void DamageFXWidget::Start() {
  if (GameController* gc = GameController::instance(); gc && gc->OurPlayer) Watch(gc->OurPlayer);
  GameController::OurPlayerCreated().Subscribe(this, [this](CharacterMotor* p) { Watch(p); });
}

void DamageFXWidget::Watch(CharacterMotor* player) {
  if (!player || ourPlayer.get() == player) return;
  ourPlayer.Reset(player);
  player->DamagedBySomeone.Subscribe(
      this, [this](CharacterMotor* sender, int fromWhom) { PlayerDamaged(sender, fromWhom); });
}

void DamageFXWidget::PlayerDamaged(CharacterMotor* sender, int fromWhom) {
  NetworkView* damager = fromWhom != 0 ? Network::GetView(fromWhom) : nullptr;
  if (!damager || !sender) {
    FlashEdges();
    return;
  }
  d = damager->transform()->position() - sender->transform()->position();
  d.y = 0;
  AddIndicator(d);
}

void DamageFXWidget::FlashEdges() {
  Image* img = rangeDmgFXImg.get();
  if (!img) return;
  img->gameObject()->SetActive(true);
  Tweens::Kill(img);
  Color edge = img->outlineColor;
  Ref<Image> ref(img);
  auto setAlpha = [ref, edge](float a) {
    if (Image* i = ref.get()) i->outlineColor = {edge.r, edge.g, edge.b, a};
  };
  Tweens::Value(img, 0.0f, 1.0f, FLASH_TIME, setAlpha).OnComplete([ref, setAlpha] {
    Image* i = ref.get();
    if (!i) return;
    Tweens::Value(i, 1.0f, 0.0f, FLASH_TIME, setAlpha).OnComplete([ref] {
      if (Image* j = ref.get()) j->gameObject()->SetActive(false);
    });
  });
}

void DamageFXWidget::AddIndicator(Vector3 direction) {
  GameObject* go =
      ObjectTemplates::Instantiate(fxTemplate, Vector3::zero(), Quaternion::identity(),
                                   [this](GameObject& g) { g.transform()->SetParent(transform(), false); });
  if (!go) return;
  go->transform()->SetLocalScale(Vector3::one());
  if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = {};
  go->transform()->SetLocalRotation(UpAlong({direction.x, direction.z}));
  FXList.push_back({Ref<GameObject>(go), direction});
  if (static_cast<int>(FXList.size()) > MAX_INDICATORS) {
    if (GameObject* oldest = FXList.front().go.get()) go->world()->Destroy(oldest);
    FXList.erase(FXList.begin());
  }
  Image* img = go->GetComponentInChildren<Image>(true);
  if (!img) return;
  Ref<GameObject> ref(go);
  Tweens::Fade(img, 0.0f, FADE_TIME).OnComplete([this, ref] { RemoveIndicator(ref.get()); });
}

void DamageFXWidget::RemoveIndicator(GameObject* go) {
  if (!go) return;
  std::erase_if(FXList, [go](const Indicator& i) { return i.go.get() == go; });
  go->world()->Destroy(go);
}

void DamageFXWidget::LateUpdate() {
  CharacterMotor* ours = ourPlayer.get();
  if (!ours) return;
  // The widget turns with the character: a marker toward the world direction of its attacker
  // points up while the character faces that way, to the left once the attacker is on its left.
  Vector3 f = ours->transform()->forward();
  transform()->SetLocalRotation(UpAlong({-f.x, f.z}));
}

void DamageFXWidget::RegisterTemplate() {
  ObjectTemplates::Register(FX_TEMPLATE, [](GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {0, 0};
    GameObject* arrow = GameObject::Create(FX_IMAGE, root.transform());
    arrow->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, RADIUS}, {150, 22});
    arrow->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* img = arrow->AddComponent<Image>();
    img->color = hud_style::DAMAGE_EDGE;
    img->cornerRadius = 11.0f;
    img->raycastTarget = false;
  });
}

}  // namespace bf
