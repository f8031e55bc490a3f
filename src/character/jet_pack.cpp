/*
 * Switches flight on and off through the motor and lifts the owner's character while it runs.
 * StartFlight and StopFlight change the running state and notify the motor, whereas StartEngine
 * and StopEngine handle only flames and sound.
 */
#include "character/jet_pack.h"

#include "character/character_motor.h"
#include "character/character_seams.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "services/localization_manager.h"

namespace bf {

void JetPack::Awake() {
  myPlayer = gameObject()->GetComponentInParent<CharacterMotor>();
  // Gives the motor its way back to this pack on the child object.
  if (myPlayer) myPlayer->myJetPack = this;
}

void JetPack::StartFlight() {
  if (fuelCount <= 0) {
    CharacterSeams::LogMessage(LocalizatioManager::GetStringByKey(FUEL_ENDED_MESSAGE));
    return;
  }
  if (myPlayer) myPlayer->OnStartJetFlying();
  isRunning = true;
}

void JetPack::StopFlight() {
  isRunning = false;
  if (myPlayer) myPlayer->OnStopJetFlying();
}

void JetPack::Update() {
  if (fuelCount < 0 || !isRunning || !myPlayer || !myPlayer->IsMine()) return;
  // Written again each frame, which holds the climb at a constant speed.
  myPlayer->vertVelocity = CharacterMotor::JET_CLIMB_SPEED;
  UpdateUI();
}

void JetPack::StartEngine() {
  for (auto& flame : jetFlames)
    if (flame) flame->SetActive(true);
  if (AudioSource* s = engineSound.get(); s && !s->isPlaying()) s->Play();
}

void JetPack::StopEngine() {
  for (auto& flame : jetFlames)
    if (flame) flame->SetActive(false);
  if (AudioSource* s = engineSound.get()) s->Stop();
}

void JetPack::AddFuel(float count) {
  fuelCount += count;
  UpdateUI();
}

void JetPack::UpdateUI() {
  // The factor is 1 / FULL_FUEL: 20 units fill the gauge to 1, 10 to 0.5.
  if (ICharacterWindow* w = CharacterSeams::Current().window) w->SetJetpackFuelFill(fuelCount * 0.05f);
}

}  // namespace bf
