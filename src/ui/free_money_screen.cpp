#include "ui/free_money_screen.h"

#include <string>

#include "data/local_store.h"
#include "economy/ads_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/sequence.h"
#include "platform/ui/ui_factory.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace menu_kit;

Text* Line(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 at) {
  Text* t = ui::CreateText(parent, name, text, size);
  t->GetComponent<RectTransform>()->Place(CENTER, at, {740, size * 1.6f});
  return t;
}

GameObject* Window(Transform* page, const std::string& name) {
  return Card(page, name, {0, -30}, {800, 440})->gameObject();
}

}  // namespace

FreeMoneyScreen* FreeMoneyScreen::Build(Transform* canvas) {
  RectTransform* page = Page(canvas, "FreeMoneyScreen", true);
  auto* s = page->gameObject()->AddComponent<FreeMoneyScreen>();
  PageTitle(page->transform(), "free_coins");
  BackButton(page->transform(), *s);

  GameObject* main = Window(page->transform(), "MainWindow");
  s->balanceLabel.Reset(Line(main->transform(), "Balance", "", 34, {0, 140}));
  s->rewardLabel.Reset(Line(main->transform(), "Reward", "", 44, {0, 60}));
  s->rewardLabel->color = ORANGE;
  Line(main->transform(), "Hint", menu_text::Get("watch_clips_msg"), 26, {0, -10});
  Pill(*s, main->transform(), "WatchButton", menu_text::Get("get_free_money_btn"), CENTER, {0, -110},
       {380, 92}, ui::style::Green, [s] { s->OnWatchVideoBtnClick(); });
  s->mainWindow.Reset(main);

  GameObject* reward = Window(page->transform(), "RewardWindow");
  s->rewardLabelSuccess.Reset(Line(reward->transform(), "Reward", "", 64, {0, 0}));
  s->rewardLabelSuccess->color = ui::style::Green;
  reward->SetActive(false);
  s->RewardWindow.Reset(reward);

  GameObject* failed = Window(page->transform(), "FailedLoadWindow");
  Line(failed->transform(), "Message", menu_text::Get("failed_to_load_video"), 28, {0, 0})->color = WARNING;
  failed->SetActive(false);
  s->FailedLoadWindow.Reset(failed);
  return s;
}

void FreeMoneyScreen::Start() { StartSequence(StartCRT()); }

Sequence FreeMoneyScreen::StartCRT() {
  co_await WaitFrame{};
  AdsController::RewardedVideoFinished().Subscribe(this, [this] { StartSequence(RewardCRT()); });
  AdsController::RewardedVideoFailed().Subscribe(this, [this] { StartSequence(FailedCRT()); });
  LocalStore::CurrencyBalanceChanged().Subscribe(this, [this](int balance) { ShowBalance(balance); });
  ShowBalance(LocalStore::currencyBalance());
  std::string reward = "+" + std::to_string(rewardCoins) + " " + menu_text::Get("coins");
  for (Text* t : {rewardLabel.get(), rewardLabelSuccess.get()})
    if (t) t->text = reward;
}

void FreeMoneyScreen::ShowBalance(int balance) {
  if (Text* t = balanceLabel.get())
    t->text =
        menu_text::Get("you_have_coins") + " " + std::to_string(balance) + " " + menu_text::Get("coins");
}

void FreeMoneyScreen::OnWatchVideoBtnClick() {
  if (AdsController* ads = AdsController::instance()) ads->ShowRewardedVideo(0);
}

void FreeMoneyScreen::ShowMainWindow() {
  if (GameObject* w = mainWindow.get()) w->SetActive(true);
}

Sequence FreeMoneyScreen::RewardCRT() {
  Log::Info("give coins");
  if (GameObject* w = RewardWindow.get()) w->SetActive(true);
  LocalStore::GiveMoney(rewardCoins);
  if (GameObject* w = mainWindow.get()) w->SetActive(false);
  co_await WaitSeconds{RESULT_SECONDS};
  if (GameObject* w = RewardWindow.get()) w->SetActive(false);
  ShowMainWindow();
}

Sequence FreeMoneyScreen::FailedCRT() {
  Log::Info("VideoFail");
  if (GameObject* w = mainWindow.get()) w->SetActive(false);
  if (GameObject* w = FailedLoadWindow.get()) w->SetActive(true);
  co_await WaitSeconds{RESULT_SECONDS};
  if (GameObject* w = FailedLoadWindow.get()) w->SetActive(false);
  ShowMainWindow();
}

}  // namespace bf
