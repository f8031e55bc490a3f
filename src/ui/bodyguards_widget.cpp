/*
 * Lets the player call one of the bought bodyguards during a match and dismiss it again. Build
 * lays out three parts: a call button, a list that it opens, and a plate for the current guard.
 * FillList adds a button for each owned guard, and pressing one goes through CallGuard to our
 * character, which does the calling. The plate takes the call button's place while a guard exists.
 * Update compares the plate with the character's actual guard, so guards that come or go by
 * another way are followed too.
 */
#include "ui/bodyguards_widget.h"

#include <cctype>

#include "character/character_motor.h"
#include "content/item_icons.h"
#include "data/data_model.h"
#include "match/game_controller.h"
#include "match/match_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/texture_image.h"
#include "platform/ui/ui_factory.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

constexpr float BUTTON_WIDTH = 150, BUTTON_HEIGHT = 54;
constexpr Vector2 CORNER{0.0f, 0.54f};  // left edge, between the chat button and the stick
constexpr float LEFT = 100;
constexpr Color GUARD_COLOR = Color::FromRGB(0x8E44AD);

// Carries no data; it is only the template argument for BuildInEveryMapScene.
struct BodyguardsSceneTag {};

CharacterMotor* OurPlayer() {
  GameController* gc = GameController::instance();
  return gc ? gc->OurPlayer : nullptr;
}

constexpr float ICON = 46;
constexpr const char* ICON_NAME = "Icon";

// The guard's picture at the left end of a pill (drawn once per device; none headless).
TextureImage* AddIcon(Transform* pill) {
  RectTransform* r = ui::CreateRect(pill, ICON_NAME);
  panel_kit::Place(r, {0, 0.5f}, {ICON * 0.5f + 6, 0}, {ICON, ICON});
  return r->gameObject()->AddComponent<TextureImage>();
}

void ShowIcon(GameObject* pill, const std::string& guardId) {
  // The picture is found by the child name that AddIcon gave it; a pill without one is left as it
  // is.
  Transform* t = pill ? pill->transform()->Find(ICON_NAME) : nullptr;
  if (auto* image = t ? t->gameObject()->GetComponent<TextureImage>() : nullptr)
    image->texture = content::ItemIcons::Get(guardId);
}

void SetLabel(GameObject* button, const std::string& text) {
  if (!button) return;
  if (Transform* t = button->transform()->Find("Text"))
    if (auto* label = t->gameObject()->GetComponent<Text>()) label->text = text;
}

}  // namespace

std::string BodyguardsWidget::DisplayName(const std::string& guardId) {
  // "guard_big_joe" loses its first six characters and becomes "big joe", then "Big joe"; an id
  // without the prefix keeps its full text.
  std::string name = guardId.rfind("guard_", 0) == 0 ? guardId.substr(6) : guardId;
  for (char& c : name)
    if (c == '_') c = ' ';
  // The cast matters because toupper is undefined for negative values, which a plain char can
  // hold.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

BodyguardsWidget* BodyguardsWidget::Build() {
  GameObject* canvas = ui::CreateCanvas("BodyguardsCanvas", {1280, 720}, 21);
  auto* w = canvas->AddComponent<BodyguardsWidget>();
  Transform* root = canvas->transform();
  Button* call = panel_kit::PillButton(root, CALL_BUTTON, menu_text::Get("tab_bodyguards"), CORNER, {LEFT, 0},
                                       {BUTTON_WIDTH, BUTTON_HEIGHT}, GUARD_COLOR);
  call->onClick.Subscribe(w, [w] { w->OnClickMe(); });
  w->callButton.Reset(call->gameObject());
  RectTransform* content = panel_kit::List(root, LIST, CORNER, {LEFT + 30, -170}, {210, 290});
  w->scrollContent.Reset(content->gameObject());
  Transform* list = root->Find(LIST);
  // `scroll` is the outer list that is shown and hidden, while `scrollContent` receives the
  // buttons; if the outer one is not found, the content serves as both.
  w->scroll.Reset(list ? list->gameObject() : content->gameObject());
  Button* current = panel_kit::PillButton(root, CURRENT, "", CORNER, {LEFT + 20, 0},
                                          {BUTTON_WIDTH + 40, BUTTON_HEIGHT}, GUARD_COLOR);
  current->onClick.Subscribe(w, [w] { w->DestroyCurrentBodyguard(); });
  AddIcon(current->transform());
  w->currentBodyguardIcon.Reset(current->gameObject());
  // Both start hidden: the list waits for a press and the plate for a guard.
  w->scroll->SetActive(false);
  w->currentBodyguardIcon->SetActive(false);
  return w;
}

void BodyguardsWidget::BuildInEveryMatchScene() {
  BuildInEveryMapScene<BodyguardsSceneTag>([] { Build(); });
}

void BodyguardsWidget::Start() { FillList(); }

// One button for every bodyguard this player owns.
void BodyguardsWidget::FillList() {
  DataModel* dm = DataModel::instance();
  GameObject* content = scrollContent.get();
  // Counts the buttons made below; the call button is shown only when this is above 0, both here
  // and in CloseWidget.
  listed_ = 0;
  if (dm && content) {
    for (const auto& guard : dm->Bodyguards) {
      ShopItem* item = guard->shop();
      if (!item || !item->IsBought()) continue;
      // The id is copied into the press handler, so each button keeps its own guard after the loop
      // has moved on.
      std::string id = item->id;
      Button* b = panel_kit::PillButton(content->transform(), "Guard_" + id, DisplayName(id), {0.5f, 1},
                                        {0, 0}, {190, BUTTON_HEIGHT}, GUARD_COLOR);
      b->onClick.Subscribe(this, [this, id] { CallGuard(id); });
      AddIcon(b->transform())->texture = content::ItemIcons::Get(id);
      ++listed_;
    }
  }
  if (GameObject* call = callButton.get()) call->SetActive(listed_ > 0);
}

void BodyguardsWidget::OnClickMe() {
  GameObject* list = scroll.get();
  if (!list) return;
  // An open list is closed before the guard check, so a second press shuts it in any case.
  if (list->activeSelf()) {
    list->SetActive(false);
    return;
  }
  // One guard at a time: while ours exists the list does not open.
  if (CharacterMotor* me = OurPlayer(); me && me->MyBodyguard()) {
    Log::Debug("You already have a boduguard " + me->MyBodyguard()->name());
    return;
  }
  list->SetActive(true);
}

void BodyguardsWidget::CallGuard(const std::string& guardId) {
  if (GameObject* list = scroll.get()) list->SetActive(false);
  CharacterMotor* me = OurPlayer();
  // CallBodyguard stands last because it acts: it is reached only with a living character, and the
  // plate appears only when it reports success.
  if (!me || !me->IsAlive() || !me->CallBodyguard(guardId)) return;
  ShowPlate(guardId);
}

void BodyguardsWidget::ShowPlate(const std::string& guardId) {
  if (GameObject* icon = currentBodyguardIcon.get()) {
    // The "x" after the name marks the plate as the button that dismisses the guard.
    SetLabel(icon, DisplayName(guardId) + "  x");
    ShowIcon(icon, guardId);
    icon->SetActive(true);
  }
  // The plate and the call button share the same corner, so one is hidden when the other is shown.
  if (GameObject* call = callButton.get()) call->SetActive(false);
}

void BodyguardsWidget::CloseWidget() {
  if (GameObject* list = scroll.get()) list->SetActive(false);
  // The button comes back only for a player with guards to call; with an empty list it would open
  // nothing.
  if (GameObject* call = callButton.get()) call->SetActive(listed_ > 0);
}

void BodyguardsWidget::DestroyCurrentBodyguard() {
  Log::Debug("DestroyCurrentBodyguard");
  if (CharacterMotor* me = OurPlayer()) me->DestroyCurrentBodyguard();
  // Hidden at once, without waiting for Update to notice that the guard is gone.
  if (GameObject* icon = currentBodyguardIcon.get()) icon->SetActive(false);
  CloseWidget();
}

// A bodyguard that fell (or was called some other way) shows here as it is.
void BodyguardsWidget::Update() {
  CharacterMotor* me = OurPlayer();
  GameObject* guard = me ? me->MyBodyguard() : nullptr;
  GameObject* icon = currentBodyguardIcon.get();
  if (!icon) return;
  // Acts only when plate and guard disagree: a plate without a guard is taken down, a guard
  // without a plate gets one. When they agree nothing is touched, so a list the player has opened
  // stays open.
  if (icon->activeSelf() && !guard) {
    icon->SetActive(false);
    CloseWidget();
  } else if (!icon->activeSelf() && guard) {
    ShowPlate(GuardIdOf(*guard));
  }
}

// The shop id of a bodyguard by the template it was spawned from.
std::string BodyguardsWidget::GuardIdOf(const GameObject& guard) {
  if (DataModel* dm = DataModel::instance())
    for (const auto& g : dm->Bodyguards)
      if (g->templateName == guard.name()) return g->shopId();
  // With no matching entry the object's own name stands in for the id, and DisplayName makes the
  // plate's text from that.
  return guard.name();
}

}  // namespace bf
