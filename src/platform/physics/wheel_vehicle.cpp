/*
 * Drives a car whose wheels are rays cast down from the chassis rather than bodies of their own,
 * using Bullet's raycast vehicle. The input setters only store values; PreStep turns them into
 * steering, engine force and brake impulses, lets Bullet apply the wheel forces, then corrects the
 * body through Rigidbody. PostStep moves the wheel visuals to match. The Bullet vehicle is
 * disposable: it is dropped when a wheel is added or the chassis changes, and rebuilt from wheels_
 * at the next step. OnEnable has to run first, since stepping needs the world it looks up.
 */
#include "platform/physics/wheel_vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bf {

// Wheel rays see what the vehicle's layer collides with, never the vehicle itself or triggers.
struct VehicleRaycaster : public btVehicleRaycaster {
  PhysicsWorld* world;
  const btRigidBody* chassis;
  const Transform* root;
  // Copied when the vehicle is built, so a later layer change on the object is seen only after a
  // rebuild.
  int layer;
  VehicleRaycaster(PhysicsWorld* w, const btRigidBody* c, const Transform* r, int l)
      : world(w), chassis(c), root(r), layer(l) {}

  struct Callback : public btCollisionWorld::ClosestRayResultCallback {
    const VehicleRaycaster& owner;
    Callback(const VehicleRaycaster& o, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), owner(o) {}
    // Replaces Bullet's group and mask test, so every object but the chassis goes on to
    // addSingleResult, where layers and triggers are sorted out.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return static_cast<const btCollisionObject*>(proxy->m_clientObject) != owner.chassis;
    }
    // Returning the current closest fraction rejects a hit without shortening the ray, so ground
    // behind a trigger is still found. Only the base call records a hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // For a compound body Bullet reports the child index in m_triangleIndex, which tells which
      // collider was struck.
      Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject,
                                             r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!c || c->isTrigger() || !owner.world->LayersCollide(owner.layer, c->gameObject()->layer()))
        return m_closestHitFraction;
      // Walks up the parents so that colliders anywhere below the vehicle's object are skipped,
      // including those that belong to another body.
      for (const Transform* t = c->transform(); t; t = t->parent())
        if (t == owner.root) return m_closestHitFraction;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  };

  // The vehicle reads null as a wheel in the air. The fraction runs from 0 at the mount end to 1
  // at the ray's tip, and Bullet derives the suspension length from it.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Callback cb(*this, from, to);
    world->bullet()->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.safeNormalize();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
};

WheelVehicle::WheelVehicle() = default;

// Copies the tuning and switches only. Wheels, inputs and Bullet objects are left out, so a copy
// needs its own AddWheel calls.
WheelVehicle::WheelVehicle(const WheelVehicle& o)
    : Component(o),
      motorForce(o.motorForce),
      reverseForce(o.reverseForce),
      brakeForce(o.brakeForce),
      handbrakeForce(o.handbrakeForce),
      maxSteerAngle(o.maxSteerAngle),
      steerSpeed(o.steerSpeed),
      topSpeed(o.topSpeed),
      gearRatios(o.gearRatios),
      downforce(o.downforce),
      flipDelay(o.flipDelay),
      rollingResistance(o.rollingResistance),
      motorEnabled(o.motorEnabled),
      steeringEnabled(o.steeringEnabled),
      gearboxEnabled(o.gearboxEnabled),
      flipControlEnabled(o.flipControlEnabled),
      driveAssistEnabled(o.driveAssistEnabled) {}

WheelVehicle::~WheelVehicle() {
  // OnDisable clears world_, so this unregisters only a vehicle destroyed while still enabled.
  if (world_) world_->Unregister(this);
}

void WheelVehicle::OnEnable() {
  world_ = &PhysicsWorld::Of(gameObject());
  world_->Register(this);
}

void WheelVehicle::OnDisable() {
  if (world_) world_->Unregister(this);
  world_ = nullptr;
}

// NaN would pass straight through clamp and reach the simulation, so non-finite input becomes 0.
// That includes infinity, which does not become hi.
float WheelVehicle::Clean(float v, float lo, float hi) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

void WheelVehicle::SetThrottle(float v) { accel_ = Clean(v, 0.0f, 1.0f); }
void WheelVehicle::SetBrake(float v) { brake_ = Clean(v, 0.0f, 1.0f); }
void WheelVehicle::SetSteering(float v) { steer_ = Clean(v, -1.0f, 1.0f); }
void WheelVehicle::SetHandbrake(float v) { ebrake_ = Clean(v, 0.0f, 1.0f); }
void WheelVehicle::SetInputs(float throttle, float brake, float steering, float handbrake) {
  SetThrottle(throttle);
  SetBrake(brake);
  SetSteering(steering);
  SetHandbrake(handbrake);
}

Rigidbody* WheelVehicle::rigidbody() const { return body_ ? body_.get() : GetComponent<Rigidbody>(); }

float WheelVehicle::speed() const {
  Rigidbody* rb = rigidbody();
  return rb ? rb->velocity().magnitude() : 0.0f;
}

float WheelVehicle::speedSquared() const {
  Rigidbody* rb = rigidbody();
  return rb ? rb->velocity().sqrMagnitude() : 0.0f;
}

// Signed, and blind to sideways motion: a car facing +Z with velocity (3, 0, -4) reads -4 here but
// 5 from speed().
float WheelVehicle::forwardSpeed() const {
  Rigidbody* rb = rigidbody();
  return rb ? Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward()) : 0.0f;
}

// Returns the new wheel's index, or -1 when refused. Bad sizes are corrected in the stored copy,
// not in the caller's settings.
int WheelVehicle::AddWheel(const WheelSettings& s) {
  Wheel w;
  w.settings = s;
  const std::string name = gameObject() ? gameObject()->name() : std::string("?");
  if (!s.mount) {
    Log::Warn("physics: wheel without a mount on vehicle '" + name + "' refused");
    return -1;
  }
  if (!std::isfinite(s.radius) || s.radius < 0.05f) {
    Log::Warn("physics: wheel radius on vehicle '" + name + "' clamped to 0.05");
    w.settings.radius = 0.05f;
  }
  if (!std::isfinite(s.suspensionDistance) || s.suspensionDistance < 0.0f) {
    Log::Warn("physics: suspension distance on vehicle '" + name + "' clamped to 0");
    w.settings.suspensionDistance = 0.0f;
  }
  if (!w.settings.visual && s.mount->childCount() > 0) w.settings.visual = s.mount->GetChild(0);
  // Later code reaches the mount and visual through these handles and tests them first, instead of
  // following the raw pointers in settings.
  w.mountObject.Reset(s.mount->gameObject());
  if (w.settings.visual) w.visualObject.Reset(w.settings.visual->gameObject());
  wheels_.push_back(w);
  ReleaseVehicle();  // rebuilt with the new wheel at the next step
  return wheelCount() - 1;
}

// An index out of range throws from at(). The change reaches Bullet in the next PreStep, without a
// rebuild.
void WheelVehicle::SetSuspensionEnabled(int i, bool on) { wheels_.at(i).suspensionOn = on; }
void WheelVehicle::SetWheelEnabled(int i, bool on) { wheels_.at(i).wheelOn = on; }

bool WheelVehicle::IsWheelGrounded(int i) const {
  return vehicle_ && i >= 0 && i < wheelCount() && wheels_[i].grounded;
}

void WheelVehicle::ReleaseVehicle() {
  // The vehicle goes before the raycaster because it holds a plain pointer to it. The chassis
  // belongs to the Rigidbody and is only forgotten.
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

// Returns true only with a vehicle built on the current dynamic body. A kinematic body would not
// respond to wheel impulses, so it gets none.
bool WheelVehicle::EnsureVehicle() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  body_.Reset(rb);
  btRigidBody* chassis = rb ? rb->bulletBody() : nullptr;
  if (!chassis || !chassis->isInWorld() || rb->isKinematic()) {
    ReleaseVehicle();
    return false;
  }
  // The Rigidbody can replace its Bullet body, and a vehicle built on the old one must not be used
  // again.
  if (vehicle_ && chassis_ == chassis) return true;
  ReleaseVehicle();
  chassis_ = chassis;
  raycaster_ = std::make_unique<VehicleRaycaster>(world_, chassis, transform(), gameObject()->layer());
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  Vector3 origin = rb->position();
  Quaternion inv = rb->rotation().Inverse();
  // Adds one Bullet wheel per entry, even if its mount is gone, because the other methods use the
  // same index for both lists.
  for (Wheel& w : wheels_) {
    Transform* mount = w.mountObject ? w.mountObject->transform() : nullptr;
    // Brings the mount into the body's frame: an unrotated body at (10, 0, 0) and a mount at (11,
    // 0, 2) give (1, 0, 2).
    Vector3 local = mount ? inv * (mount->position() - origin) : Vector3{};
    const WheelSettings& s = w.settings;
    btWheelInfo& info = vehicle_->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           s.suspensionDistance, s.radius, tuning, s.steer);
    info.m_suspensionStiffness = s.suspensionStiffness;
    info.m_wheelsDampingCompression = s.dampingCompression;
    info.m_wheelsDampingRelaxation = s.dampingRelaxation;
    info.m_frictionSlip = s.frictionSlip;
    info.m_rollInfluence = s.rollInfluence;
    info.m_maxSuspensionForce = 1e9f;
    // Bullet wants centimetres, so 0.3 becomes 30. The floor of 1 leaves some travel at zero
    // suspension distance.
    info.m_maxSuspensionTravelCm = std::max(1.0f, s.suspensionDistance * 100.0f);
  }
  return true;
}

void WheelVehicle::ApplyWheelParts(int i) {
  btWheelInfo& info = vehicle_->getWheelInfo(i);
  const Wheel& w = wheels_[i];
  // Bullet's ray is rest length plus radius, so switching the suspension off shrinks it to a
  // millimetre and the wheel hardly finds ground. The radius stays above zero because Bullet
  // divides by it to spin the wheel.
  info.m_suspensionRestLength1 = w.suspensionOn ? w.settings.suspensionDistance : 0.0f;
  info.m_wheelsRadius = w.suspensionOn ? w.settings.radius : 0.001f;
  info.m_frictionSlip = w.wheelOn ? w.settings.frictionSlip : 0.0f;
}

void WheelVehicle::DriveForces(float dt) {
  float v = forwardSpeed();
  float engine = 0.0f, braking = 0.0f;
  if (accel_ > 0.0f) {
    // Throttle brakes first while the car is backing up in reverse. A car that merely rolls
    // backwards has reversing_ false and gets engine force at once.
    if (v < -0.5f && reversing_) {
      braking = accel_ * brakeForce;
    } else {
      reversing_ = false;
      int n = static_cast<int>(gearRatios.size());
      float band = topSpeed / std::max(1, n);
      // Each gear covers an equal band of speed: with topSpeed 40 and 4 gears a band is 10, so 25
      // falls in gear 3. At topSpeed the sum is 5 and the clamp keeps it at 4.
      gear_ = gearboxEnabled && n > 0 ? std::clamp(int(std::fabs(v) / std::max(band, 0.01f)) + 1, 1, n) : 1;
      float ratio =
          gearboxEnabled && n > 0 && gearRatios[0] > 0.0f ? gearRatios[gear_ - 1] / gearRatios[0] : 1.0f;
      // Force fades linearly to zero at topSpeed. At 25 of 40 with a ratio of 0.5, full throttle
      // yields 0.5 × 0.375, or about 0.19 of motorForce.
      engine = accel_ * motorForce * ratio * std::max(0.0f, 1.0f - std::fabs(v) / std::max(topSpeed, 0.01f));
    }
  }
  if (brake_ > 0.0f) {
    // The brake pedal doubles as reverse: once the car is slower than 0.5 and the throttle is
    // released, it drives backwards, fading out at 30% of topSpeed.
    if (v > 0.5f && !reversing_) {
      braking = std::max(braking, brake_ * brakeForce);
    } else if (accel_ <= 0.0f) {
      reversing_ = true;
      engine =
          -brake_ * reverseForce * std::max(0.0f, 1.0f - std::fabs(v) / std::max(topSpeed * 0.3f, 0.01f));
    }
  }
  if (!motorEnabled) engine = 0.0f;
  int driven = 0, total = 0, parked = 0;
  for (const Wheel& w : wheels_) {
    if (!w.wheelOn) continue;
    ++total;
    driven += w.settings.drive;
    parked += w.settings.handbrake;
  }
  float mass = rigidbody()->mass();
  // Brakes are impulses per step, hence the dt here, while engine force is passed as a force. A
  // coefficient of 0.015, mass 1000, gravity 9.81, dt 0.02 and 4 wheels give about 0.74 each.
  float rolling = rollingResistance * mass * std::fabs(world_->gravity().y) * dt / std::max(1, total);
  for (int i = 0; i < wheelCount(); ++i) {
    const Wheel& w = wheels_[i];
    float force = w.wheelOn && w.settings.drive && driven > 0 ? engine / driven : 0.0f;
    float impulse = w.wheelOn ? std::max(rolling, braking * dt / std::max(1, total)) : 0.0f;
    if (w.wheelOn && w.settings.handbrake && ebrake_ > 0.0f)
      impulse = std::max(impulse, ebrake_ * handbrakeForce * dt / std::max(1, parked));
    // Bullet ignores the brake on a wheel that has engine force, so the handbrake has to cut the
    // drive to lock it.
    if (ebrake_ > 0.0f && w.settings.handbrake) force = 0.0f;
    vehicle_->applyEngineForce(force, i);
    vehicle_->setBrake(impulse, i);
  }
  // Wheel impulses do not wake a sleeping body, so pedal or steering input has to.
  if (accel_ > 0.0f || brake_ > 0.0f || std::fabs(steer_) > 0.0f) chassis_->activate(true);
}

// Ray-cast wheels only ever slow a creeping car down, never hold it: near standstill the
// parking brake takes its share of the remaining roll off the chassis directly.
void WheelVehicle::ParkingHold() {
  Rigidbody* rb = rigidbody();
  float v = forwardSpeed();
  if (ebrake_ <= 0.0f || accel_ > 0.0f || std::fabs(v) > 1.0f) return;
  bool grounded = false;
  for (const Wheel& w : wheels_) grounded = grounded || (w.grounded && w.wheelOn && w.settings.handbrake);
  if (!grounded) return;
  Vector3 fwd = rb->rotation() * Vector3::forward();
  // Removes only the forward part, leaving sideways and vertical motion alone. At 0.8 with the
  // handbrake at 0.5, one step leaves 0.4.
  rb->SetVelocity(rb->velocity() - fwd * (v * ebrake_));
}

void WheelVehicle::FlipControl(float dt) {
  Rigidbody* rb = rigidbody();
  Vector3 up = rb->rotation() * Vector3::up();
  // An up.y of 0.1 is a tilt of about 84 degrees, so only a slow car on its side or roof counts.
  // One step outside these limits restarts the wait.
  if (!flipControlEnabled || up.y > 0.1f || speed() > 3.0f) {
    upsideDownTime_ = 0.0f;
    return;
  }
  upsideDownTime_ += dt;
  if (upsideDownTime_ < flipDelay) return;
  upsideDownTime_ = 0.0f;
  Vector3 fwd = rb->rotation() * Vector3::forward();
  // Keeps the heading but drops the pitch. A car standing on its nose has almost no level heading,
  // so world forward is used instead of normalizing a near-zero vector.
  fwd.y = 0.0f;
  Quaternion upright =
      Quaternion::LookRotation(fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vector3::forward());
  // The lift of one unit gives room to turn upright without starting inside the ground.
  rb->MovePosition(rb->position() + Vector3::up());
  rb->MoveRotation(upright);
  rb->SetVelocity({});
  rb->SetAngularVelocity({});
}

void WheelVehicle::DriveAssist() {
  if (!driveAssistEnabled) return;
  Rigidbody* rb = rigidbody();
  bool grounded = false;
  for (int i = 0; i < wheelCount(); ++i) grounded = grounded || IsWheelGrounded(i);
  if (grounded) {
    Vector3 up = rb->rotation() * Vector3::up();
    // Multiplying by mass makes the acceleration the same for light and heavy cars: downforce 0.5
    // at speed 20 adds 10 along the car's own down axis.
    rb->AddForce(-up * (downforce * speed() * rb->mass()));
  } else {
    // Airborne: calm the tumbling so the car lands on its wheels more often.
    rb->SetAngularVelocity(rb->angularVelocity() * 0.98f);
  }
}

void WheelVehicle::PreStep(float dt) {
  if (!EnsureVehicle()) return;
  for (int i = 0; i < wheelCount(); ++i) ApplyWheelParts(i);
  float target = steeringEnabled ? steer_ * maxSteerAngle : 0.0f;
  // Turns at a limited rate: steerSpeed 120 and dt 0.02 allow 2.4 degrees per step. The angle is
  // kept in degrees and converted only for Bullet.
  steerAngle_ = Mathf::MoveTowards(steerAngle_, target, steerSpeed * dt);
  for (int i = 0; i < wheelCount(); ++i)
    vehicle_->setSteeringValue(wheels_[i].settings.steer ? steerAngle_ * Mathf::Deg2Rad : 0.0f, i);
  DriveForces(dt);
  // The wheels push before the world integrates, so a resting car reads zero speed.
  vehicle_->updateVehicle(dt);
  // Must follow updateVehicle, which casts the rays, and precede ParkingHold and DriveAssist,
  // which act on these flags.
  for (int i = 0; i < wheelCount(); ++i)
    wheels_[i].grounded = vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
  ParkingHold();
  FlipControl(dt);
  DriveAssist();
}

void WheelVehicle::PostStep() {
  if (!vehicle_) return;
  for (int i = 0; i < wheelCount(); ++i) {
    GameObject* visual = wheels_[i].visualObject.get();
    if (!visual) continue;
    // Passing true takes the chassis pose from its motion state, and this call must come before
    // the wheel transform is read.
    vehicle_->updateWheelTransform(i, true);
    const btTransform& x = vehicle_->getWheelTransformWS(i);
    visual->transform()->SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
  }
}

}  // namespace bf
