/*
 * Turns each hit on our character into a marker aimed at the attacker, or into a flash of the
 * screen's edges. Start follows the present character and later ones through Watch, whose
 * subscription leads to PlayerDamaged. Each marker is rotated once, by the world direction of its
 * hit; LateUpdate then turns the whole widget against the character's heading, so the markers need
 * no update of their own. FXList holds the live markers, oldest first.
 */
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
  // A direction of no length has no angle, so the element stays unturned.
  if (dir.sqrMagnitude() < 1e-8f) return Quaternion::identity();
  // With x first, the angle is measured from up toward the right: (0, 1) gives 0 and (1, 0) gives
  // 90 degrees.
  float angle = std::atan2(dir.x, dir.y) * Mathf::Rad2Deg;
  Quaternion q = Quaternion::AngleAxis(-angle, Vector3::forward());
  Vector3 up = q * Vector3::up();
  Vector2 n = dir.normalized();
  // Checks the turn against the wanted direction and takes the opposite sign if it missed, so the
  // result doesn't depend on which way AngleAxis counts positive angles.
  if (up.x * n.x + up.y * n.y < 0.99f) q = Quaternion::AngleAxis(angle, Vector3::forward());
  return q;
}

}  // namespace

void DamageFXWidget::Start() {
  // The character may exist before this widget starts; the event below covers those created later.
  if (GameController* gc = GameController::instance(); gc && gc->OurPlayer) Watch(gc->OurPlayer);
  GameController::OurPlayerCreated().Subscribe(this, [this](CharacterMotor* p) { Watch(p); });
}

void DamageFXWidget::Watch(CharacterMotor* player) {
  // Being told of the same character twice must not subscribe twice, or one hit would add two
  // markers.
  if (!player || ourPlayer.get() == player) return;
  ourPlayer.Reset(player);
  player->DamagedBySomeone.Subscribe(
      this, [this](CharacterMotor* sender, int fromWhom) { PlayerDamaged(sender, fromWhom); });
}

void DamageFXWidget::PlayerDamaged(CharacterMotor* sender, int fromWhom) {
  // An id of 0 means no attacker, and an id whose view isn't found is treated the same way.
  NetworkView* damager = fromWhom != 0 ? Network::GetView(fromWhom) : nullptr;
  if (!damager || !sender) {
    FlashEdges();
    return;
  }
  d = damager->transform()->position() - sender->transform()->position();
  // Height is dropped: an attacker 3 along x, 2 up and 4 along z counts as (3, 0, 4).
  d.y = 0;
  AddIndicator(d);
}

void DamageFXWidget::FlashEdges() {
  Image* img = rangeDmgFXImg.get();
  if (!img) return;
  img->gameObject()->SetActive(true);
  // A hit during a flash starts it over, so that two tweens don't drive the same alpha.
  Tweens::Kill(img);
  Color edge = img->outlineColor;
  Ref<Image> ref(img);
  auto setAlpha = [ref, edge](float a) {
    if (Image* i = ref.get()) i->outlineColor = {edge.r, edge.g, edge.b, a};
  };
  Tweens::Value(img, 0.0f, 1.0f, FLASH_TIME, setAlpha).OnComplete([ref, setAlpha] {
    Image* i = ref.get();
    if (!i) return;
    // The way back starts when the way up ends, so a full flash takes 0.6 s before the image is
    // switched off.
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
  // Each call adds one marker, so dropping one is enough: the sixth pushes out the first.
  if (static_cast<int>(FXList.size()) > MAX_INDICATORS) {
    if (GameObject* oldest = FXList.front().go.get()) go->world()->Destroy(oldest);
    FXList.erase(FXList.begin());
  }
  Ref<GameObject> ref(go);
  std::vector<Image*> pieces = go->GetComponentsInChildren<Image>(true);
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto fade = Tweens::Fade(pieces[i], 0.0f, FADE_TIME);
    // All pieces fade for the same time, so the last one's end removes the whole arc. If the
    // marker was pushed out earlier, the reference is empty and nothing happens.
    if (i + 1 == pieces.size()) fade.OnComplete([this, ref] { RemoveIndicator(ref.get()); });
  }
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
  // Mirroring x gives the opposite turn. Facing +x turns the widget a quarter to the left, which
  // brings a marker for an attacker at +x, itself turned a quarter to the right, back to straight
  // up.
  transform()->SetLocalRotation(UpAlong({-f.x, f.z}));
}

// A red arc on a circle round the screen's middle, thickest in its middle (the piece named
// FX_IMAGE, right above the middle before the marker turns toward its attacker).
void DamageFXWidget::RegisterTemplate() {
  ObjectTemplates::Register(FX_TEMPLATE, [](GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {0, 0};
    // Nine pieces have eight gaps between them: 34 / 8 = 4.25 degrees each.
    const float step = ARC_DEGREES / (ARC_PIECES - 1);
    // The arc length of one step, about 23.6 units, plus 4 so that neighbouring straight pieces
    // overlap.
    const float pieceLength = 2.0f * Mathf::PI * RADIUS * step / 360.0f + 4.0f;
    for (int i = 0; i < ARC_PIECES; ++i) {
      int fromMiddle = std::abs(i - ARC_PIECES / 2);
      // Runs from -17 degrees for the first piece through 0 for the fifth to 17 for the last.
      float degrees = (i - ARC_PIECES / 2) * step;
      float a = degrees * Mathf::Deg2Rad;
      bool middle = fromMiddle == 0;
      GameObject* piece = GameObject::Create(middle ? FX_IMAGE : "ArcPiece", root.transform());
      // From 16 units in the middle down to 7.2 at the ends; the alpha below falls from 1 to 0.52
      // likewise.
      float thickness = 16.0f - 2.2f * static_cast<float>(fromMiddle);
      piece->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {RADIUS * std::sin(a), RADIUS * std::cos(a)},
                                                  {pieceLength, thickness});
      piece->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
      piece->transform()->SetLocalRotation(Quaternion::AngleAxis(-degrees, Vector3::forward()));
      auto* img = piece->AddComponent<Image>();
      Color c = hud_style::DAMAGE_EDGE;
      img->color = {c.r, c.g, c.b, 1.0f - 0.12f * static_cast<float>(fromMiddle)};
      img->cornerRadius = thickness * 0.5f;
      img->outlineColor = {0.25f, 0.0f, 0.0f, 0.6f};
      img->outlineWidth = 1.5f;
      img->raycastTarget = false;
    }
  });
}

}  // namespace bf
