// The floating tags of the match screen: a name and health line over each other character
// (shown only shortly after our character last had it in sight) and over occupied vehicles,
// placed where their pivots are seen; and the damage numbers that rise from hit points.
#pragma once

#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "weapons/weapons_seams.h"

namespace bf {

class Camera;
class Canvas;
class CharacterMotor;
class HUDManager;
class IHudVehicle;
class PlayerUIHUD;
class Transform;

struct HUDManagerStatics {
  HUDManager* instance = nullptr;
};

class HUDManager : public Component, public IDamageNumbers {
 public:
  static constexpr float SIGHT_SHOW_TIME = 0.13f;
  static constexpr int DAMAGE_POOL_SIZE = 5;
  static constexpr Vector2 OFF_SCREEN{-9900, -9900};
  static constexpr const char* NO_DRIVER_NAME = "lol car";

  static HUDManager* instance();

  std::vector<Ref<PlayerUIHUD>> huds;
  std::string hudTemplate;
  Ref<Camera> cam;
  Ref<Canvas> canvas;
  bool initialized = false;
  std::string textDmgTemplate;
  Color dmgTextColor;
  Vector3 ViewportPosition;
  Vector2 screenPointUnscaled, WorldObject_ScreenPosition;
  PlayerUIHUD* bufHud = nullptr;

  HUDManager();

  void ShowTextDamage(float dmg, Vector3 point) override;
  void CreateCarTeamIndicator(IHudVehicle& car);
  void RemoveCarTeamIndicator(const IHudVehicle& car);
  void ShowHUDofPlayer(CharacterMotor* player, bool show);
  PlayerUIHUD* FindHud(int id) const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Sequence CreatePlayerHUD(Ref<CharacterMotor> player);
  Sequence CreateCarHUD(Ref<Component> car);
  PlayerUIHUD* SpawnTag(int id, Transform* target, const std::string& name, TeamID team);
  void OnNewPlayerConnected(CharacterMotor* player);
  void OnNewPlayerDisonnected(CharacterMotor* player);
  void CatchUp();
  // False when a tag was dropped (its target is gone): the pass stops for this frame.
  bool PlaceTag(PlayerUIHUD& hud, size_t index);
  bool MatchReady() const;
  float CanvasScale() const;
};

}  // namespace bf
