/*
 * Subscribes at start to the kill, assist and revenge events, and answers each by showing its
 * notice, playing its sound and hiding the notice again after SHOW_TIME.
 */
#include "ui/kill_events_widget.h"

#include "match/game_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace bf {

void KillEventsWidget::Start() {
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
  GameController::PlayerMakeKill().Subscribe(this, [this] { OnPlayerMakeKill(); });
  GameController::PlayerMakeKillAssist().Subscribe(this, [this] { OnPlayerMakeKillAssist(); });
  GameController::PlayerMakeRevenge().Subscribe(this, [this] { OnPlayerMakeRevenge(); });
}

void KillEventsWidget::OnPlayerMakeKill() { ShowNotice(kill.get(), killSoundFX, "HideKill"); }

void KillEventsWidget::OnPlayerMakeKillAssist() {
  ShowNotice(killAssist.get(), killAssistSoundFX, "HideKillAssist");
}

void KillEventsWidget::OnPlayerMakeRevenge() { ShowNotice(revenge.get(), revengeSoundFX, "HideRevenge"); }

void KillEventsWidget::ShowNotice(GameObject* notice, const std::string& sound, const char* hideCall) {
  // A missing notice also leaves out the sound.
  if (!notice) return;
  notice->SetActive(true);
  if (AudioSource* src = audioSource.get())
    if (AudioClipPtr clip = AudioClips::Get(sound)) src->PlayOneShot(clip);
  Ref<GameObject> shown(notice);
  // A second kill during the notice must cancel the first hiding, or it would vanish too early.
  // Each kind has its own call name, so a kill does not disturb the timer of an assist.
  CancelInvoke(hideCall);
  Invoke(hideCall, SHOW_TIME, [shown] {
    if (GameObject* go = shown.get()) go->SetActive(false);
  });
}

}  // namespace bf
