// The character's jet pack, on a child object: fuel, flight on request (gravity suspended and
// a steady climb while it runs on the owner's device), the flames and the fuel gauge.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class AudioSource;
class CharacterMotor;
class GameObject;

class JetPack : public Component {
 public:
  static constexpr float FULL_FUEL = 20.0f;
  static constexpr const char* FUEL_ENDED_MESSAGE = "fuel_ended";  // a text key

  bool isRunning = false;
  float fuelCount = FULL_FUEL;
  std::vector<Ref<GameObject>> jetFlames;  // shown while the engine runs
  Ref<AudioSource> engineSound;            // roars while the engine runs
  CharacterMotor* myPlayer = nullptr;

  void StartFlight();
  void StopFlight();
  void StartEngine();
  void StopEngine();
  void AddFuel(float count);
  void UpdateUI();

  void Awake() override;
  void Update() override;
};

}  // namespace bf
