/*
 * Plays one floating damage number. Play first stops whatever still runs on the object and sets
 * text, colour, scale and place anew, then starts three tweens of equal length; the end of the
 * fade hands the object back to the pool. Without a label or a RectTransform it does nothing.
 */
#include "ui/damage_number.h"

#include <charconv>

#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/tween.h"
#include "ui/hud_style.h"

namespace bf {

void DamageNumber::Awake() {
  if (!label) label.Reset(GetComponent<Text>());
}

std::string DamageNumber::Format(float dmg) {
  char buf[32];
  // Writes the shortest digits that read back as the same float. It adds no terminating zero, so
  // the string's end is taken from the returned pointer.
  auto res = std::to_chars(buf, buf + sizeof buf, dmg);
  return std::string(buf, res.ptr);
}

void DamageNumber::Play(float dmg, Vector2 position, float rise, Color color) {
  Text* text = label.get();
  auto* rt = GetComponent<RectTransform>();
  if (!text || !rt) return;
  // A number taken again from the pool starts afresh.
  Tweens::Kill(gameObject());
  Tweens::Kill(text);
  // The tweens below run on three different targets, so each target is cleared separately.
  Tweens::Kill(rt);
  text->text = Format(dmg);
  text->color = color;
  transform()->SetLocalScale(Vector3::one());
  rt->anchoredPosition = position;
  Tweens::Scale(gameObject(), Vector3::one() * END_SCALE, DURATION);
  Tweens::AnchorPos(rt, position + Vector2{0, rise}, DURATION);
  Ref<GameObject> self(gameObject());
  Tweens::Fade(text, END_ALPHA, DURATION).OnComplete([self] {
    if (GameObject* go = self.get()) ObjectPool::Recycle(go);
  });
}

void DamageNumber::RegisterTemplate() {
  ObjectTemplates::Register(TEMPLATE, [](GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {160, 44};
    auto* text = root.AddComponent<Text>("", hud_style::DAMAGE_FONT);
    hud_style::Outlined(*text, 3.5f);
    text->wrap = false;
    root.AddComponent<DamageNumber>();
  });
}

}  // namespace bf
