/*
 * Builds the free-coins page and runs it from the events of the ads controller. The watch button
 * merely asks for a video; the finished or failed event later starts RewardCRT or FailedCRT, which
 * swaps the main window for a result window, waits RESULT_SECONDS and swaps back. Coins are given
 * in RewardCRT alone. The balance label follows LocalStore's change event.
 */
#include "ui/free_money_screen.h"

#include <string>

#include "data/local_store.h"
#include "economy/ads_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/sequence.h"
#include "platform/ui/ui_factory.h"

namespace bf {

namespace {

Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 at) {
  Text* t = ui::CreateText(parent, name, text, size);
  // The box is 1.6 times the text size high, so size 30 gets a height of 48.
  t->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, at, {760, size * 1.6f});
  return t;
}

// The main, reward and failure windows all use this same position and size, so one takes the place
// of another when they are switched.
GameObject* Window(Transform* page, const std::string& name, Color color) {
  Image* card = ui::CreatePanel(page, name, color);
  card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -20}, {820, 460});
  return card->gameObject();
}

}  // namespace

FreeMoneyScreen* FreeMoneyScreen::Build(Transform* canvas) {
  RectTransform* page = ui::CreateRect(canvas, "FreeMoneyScreen");
  page->Stretch();
  auto* s = page->gameObject()->AddComponent<FreeMoneyScreen>();
  Text* title = ui::CreateText(page->transform(), "Title", "Free coins", 56, ui::style::Yellow);
  title->outlineColor = ui::style::Outline;
  title->outlineWidth = 5;
  title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -60}, {700, 80});
  Button* back = ui::CreateButton(page->transform(), "BackButton", "Back", ui::style::Red);
  back->GetComponent<RectTransform>()->Place({0, 1}, {110, -60}, {170, 64});
  back->onClick.Subscribe(s, [s] { s->OnBackButtonClick(); });

  GameObject* main = Window(page->transform(), "MainWindow", ui::style::Panel);
  s->balanceLabel.Reset(Label(main->transform(), "Balance", "", 34, {0, 150}));
  s->rewardLabel.Reset(Label(main->transform(), "Reward", "", 30, {0, 70}));
  Label(main->transform(), "Hint", "Watch a short clip to the end to get them.", 24, {0, 10});
  Button* watch = ui::CreateButton(main->transform(), "WatchButton", "Watch a clip", ui::style::Green);
  watch->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -110}, {360, 96});
  watch->onClick.Subscribe(s, [s] { s->OnWatchVideoBtnClick(); });
  s->mainWindow.Reset(main);

  GameObject* reward = Window(page->transform(), "RewardWindow", ui::style::Yellow);
  s->rewardLabelSuccess.Reset(Label(reward->transform(), "Reward", "", 44, {0, 0}));
  // Both result windows start inactive while the main window stays active, so the page opens on
  // the main window.
  reward->SetActive(false);
  s->RewardWindow.Reset(reward);

  GameObject* failed = Window(page->transform(), "FailedLoadWindow", Color::FromRGB(0xF6C6C6));
  Label(failed->transform(), "Message", "The clip did not play to its end: no coins this time.", 28, {0, 0});
  failed->SetActive(false);
  s->FailedLoadWindow.Reset(failed);
  // Switched off last, once every window and reference is in place; showing the page is left to
  // the caller.
  page->gameObject()->SetActive(false);
  return s;
}

void FreeMoneyScreen::Start() { StartSequence(StartCRT()); }

Sequence FreeMoneyScreen::StartCRT() {
  // The subscriptions and first texts come one frame after Start; until then the balance and
  // reward labels are empty.
  co_await WaitFrame{};
  AdsController::RewardedVideoFinished().Subscribe(this, [this] { StartSequence(RewardCRT()); });
  AdsController::RewardedVideoFailed().Subscribe(this, [this] { StartSequence(FailedCRT()); });
  LocalStore::CurrencyBalanceChanged().Subscribe(this, [this](int balance) { ShowBalance(balance); });
  ShowBalance(LocalStore::currencyBalance());
  // Both reward labels are written once, here. Changing rewardCoins later changes what RewardCRT
  // pays but not the text.
  std::string reward = "+" + std::to_string(rewardCoins) + " coins";
  for (Text* t : {rewardLabel.get(), rewardLabelSuccess.get()})
    if (t) t->text = reward;
}

void FreeMoneyScreen::ShowBalance(int balance) {
  if (Text* t = balanceLabel.get()) t->text = "You have " + std::to_string(balance) + " coins";
}

// Nothing is paid here, and without an ads controller the press has no effect.
void FreeMoneyScreen::OnWatchVideoBtnClick() {
  if (AdsController* ads = AdsController::instance()) ads->ShowRewardedVideo(0);
}

void FreeMoneyScreen::ShowMainWindow() {
  if (GameObject* w = mainWindow.get()) w->SetActive(true);
}

Sequence FreeMoneyScreen::RewardCRT() {
  Log::Info("give coins");
  if (GameObject* w = RewardWindow.get()) w->SetActive(true);
  // The coins are given before the wait, so a sequence cut short while the result is showing has
  // already paid them.
  LocalStore::GiveMoney(rewardCoins);
  if (GameObject* w = mainWindow.get()) w->SetActive(false);
  co_await WaitSeconds{RESULT_SECONDS};
  if (GameObject* w = RewardWindow.get()) w->SetActive(false);
  ShowMainWindow();
}

// Follows the same course as RewardCRT with the failure window, without giving coins.
Sequence FreeMoneyScreen::FailedCRT() {
  Log::Info("VideoFail");
  if (GameObject* w = mainWindow.get()) w->SetActive(false);
  if (GameObject* w = FailedLoadWindow.get()) w->SetActive(true);
  co_await WaitSeconds{RESULT_SECONDS};
  if (GameObject* w = FailedLoadWindow.get()) w->SetActive(false);
  ShowMainWindow();
}

}  // namespace bf
