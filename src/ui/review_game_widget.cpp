/*
 * Builds a prompt card with three answers and decides one frame after Start whether to show it.
 * The decision rests on two stored preferences, the count of menu starts and the refusal flag, so
 * it carries over between runs. Each answer hides the card; only a refusal is stored.
 */
#include "ui/review_game_widget.h"

#include <algorithm>

#include "data/preference_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/button.h"
#include "ui/menu_texts.h"
#include "ui/screen_manager.h"
#include "ui/store_page.h"

namespace bf {

ReviewGameWidget* ReviewGameWidget::Create() {
  GameObject* go = GameObject::Create("ReviewGameWidget");
  auto* widget = go->AddComponent<ReviewGameWidget>();
  GameObject* card = CreatePromptCard(
      "ReviewPrompt", menu_text::Get("review_msg"), {YES_BUTTON, LATER_BUTTON, NEVER_BUTTON},
      {menu_text::Get("review_yes"), menu_text::Get("review_later"), menu_text::Get("review_never")});
  widget->window.Reset(card);
  // The handlers go through this reference and do nothing once the widget is gone.
  Ref<ReviewGameWidget> ref(widget);
  for (auto* b : card->GetComponentsInChildren<Button>(true)) {
    std::string name = b->gameObject()->name();
    b->onClick.Subscribe(widget, [ref, name] {
      ReviewGameWidget* w = ref.get();
      if (!w) return;
      if (name == YES_BUTTON) w->OnBtnYes();
      if (name == LATER_BUTTON) w->OnBtnLater();
      if (name == NEVER_BUTTON) w->OnBtnNever();
    });
  }
  return widget;
}

int ReviewGameWidget::MenuLaunchesCount() { return PlayerPrefs::GetInt(PrefKeys::MenuLaunchesCount, 0); }

bool ReviewGameWidget::NeverAskRate() { return PlayerPrefs::GetInt(PrefKeys::NeverAskRate, 0) == 1; }

void ReviewGameWidget::Start() { StartSequence(AskCRT()); }

Sequence ReviewGameWidget::AskCRT() {
  co_await WaitFrame{};  // the menu shows its main page first
  ScreenManager* screens = ScreenManager::instance();
  // Leaves before counting, so starts away from the main page or after a refusal do not advance
  // the counter.
  if (!screens || !screens->IsINMainMenu() || NeverAskRate()) co_return;
  int count = MenuLaunchesCount() + 1;
  PlayerPrefs::SetInt(PrefKeys::MenuLaunchesCount, count);
  // With a period of 5, counts 5, 10 and 15 ask. The lower bound of 1 avoids a remainder by zero,
  // and the count has advanced even when no store page exists.
  bool ask = count % std::max(1, askingLauchPeriod) == 0 && !StorePageUrl().empty();
  if (GameObject* w = window.get()) w->SetActive(ask);
}

void ReviewGameWidget::OnBtnYes() {
  OnBtnLater();
  OpenStorePage();
}

void ReviewGameWidget::OnBtnLater() {
  if (GameObject* w = window.get()) w->SetActive(false);
}

void ReviewGameWidget::OnBtnNever() {
  PlayerPrefs::SetInt(PrefKeys::NeverAskRate, 1);
  OnBtnLater();
}

}  // namespace bf
