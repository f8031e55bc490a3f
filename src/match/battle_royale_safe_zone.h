// The battle royale's safe zone: a circle round the middle of the map's drop points that
// closes in over the room's match period, so every battle has its end in bounded time. First
// the whole map is safe (time to loot), then the circle shrinks to a last small ring, holds a
// moment and closes. Outside it a character loses health every second, faster as the zone
// closes; each device hurts only its own character and nobody earns the kill. A glowing fence
// shows the edge. Every device draws the same circle from the map and the time since the
// drop. Inactive in every other mode.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;
class GameObject;

class BattleRoyaleSafeZone : public Component {
 public:
  // Shares of the period from the drop: the whole map is safe until GATHER, the circle is down
  // to LAST_RADIUS at SHRUNK, and closes from CLOSING to nothing at the period's end.
  static constexpr float GATHER = 0.25f;
  static constexpr float SHRUNK = 0.75f;
  static constexpr float CLOSING = 0.9f;
  static constexpr float LAST_RADIUS = 6.0f;
  static constexpr float EDGE_MARGIN = 12.0f;  // beyond the farthest drop point at first
  static constexpr float DAMAGE_PERIOD = 1.0f;
  // Health lost per period outside; twice that in the last ring, four times once closed, and
  // up to MAX_FAR_SHARE more far outside.
  static constexpr float DAMAGE = 5.0f;
  static constexpr float MAX_FAR_SHARE = 2.0f;
  static constexpr float FENCE_HEIGHT = 14.0f;
  static constexpr const char* SHRINKING_MESSAGE = "br_zone_closing";  // text keys
  static constexpr const char* OUTSIDE_MESSAGE = "br_zone_outside";

  static BattleRoyaleSafeZone* instance();

  // The circle's radius `since` seconds after the drop, in a period of `period` seconds.
  static float RadiusAt(float startRadius, float period, float since);
  // Health lost per period by someone `outside` metres beyond the edge, `since` seconds after
  // the drop: more the later it is and the farther out (so two last ones hardly ever fall at
  // the same moment).
  static float DamageAt(float period, float since, float outside = 0.0f);

  Vector3 centre() const { return centre_; }
  float startRadius() const { return startRadius_; }
  bool started() const { return dropTime_ >= 0; }
  // Seconds since the drop (0 before it).
  float sinceDrop() const;
  float period() const;
  float radius() const { return radiusIn(0.0f); }
  // Where the edge will be `seconds` from now.
  float radiusIn(float seconds) const;
  bool Contains(Vector3 p, float radius) const;
  bool Contains(Vector3 p) const { return Contains(p, radius()); }
  // Seconds until the circle starts to shrink (0 once it has).
  float secondsUntilShrink() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlaceCentre();
  void OnDrop();
  void HurtOurPlayer(CharacterMotor& ours);
  void BuildFence();
  void ShowFence();

  Vector3 centre_;
  float startRadius_ = 0.0f;
  double dropTime_ = -1.0;  // server time of the drop on this device
  float nextDamage_ = 0.0f;
  bool toldShrinking_ = false, wasOutside_ = false;
  Ref<GameObject> fence_;
};

}  // namespace bf
