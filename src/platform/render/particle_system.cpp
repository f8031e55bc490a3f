/*
 * Runs a particle effect: each Update steps Simulate by the frame time, which moves and ages the
 * living particles, removes the expired ones and then emits new ones by rate and by bursts.
 * Playing, pausing and stopping work through flags that Simulate reads. Birth values are drawn
 * once in EmitOne, while size and colour over life are worked out on request from age and
 * lifetime. An effect that has run out its duration keeps playing until its last particle dies,
 * and only then does Finish apply the stop action.
 */
#include "platform/render/particle_system.h"

#include "platform/render/render_quality.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace bf {

namespace {
float Pick(const MinMax& r) { return r.min == r.max ? r.min : Random::Range(r.min, r.max); }
constexpr float GRAVITY = 9.81f;
}  // namespace

template <class Fn>
void ParticleSystem::ForChildren(Fn fn) {
  // The search can return this system too, so it is skipped. Callers pass false on to the
  // children, so no child starts a search of its own.
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (ps != this) fn(*ps);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
  ListedComponent::OnEnable();
  if (!playOnAwake) return;
  Stop(false, true);
  Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  // A running effect is left as it is, and a paused one resumes with its clock, emission debt and
  // burst counts intact. Only a stopped one starts from zero.
  if (!playing_ || paused_) {
    if (!paused_) {
      time_ = 0.0f;
      emitDebt_ = 0.0f;
      burstsFired_.assign(bursts.size(), 0);
    }
    playing_ = emitting_ = true;
    paused_ = false;
  }
  if (withChildren) ForChildren([](ParticleSystem& c) { c.Play(false); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  // Without clear, the living particles play out, because Update keeps stepping while any remain.
  // The stop action does not run then, as Simulate calls Finish only while playing_ is set.
  playing_ = emitting_ = paused_ = false;
  if (clear) particles_.clear();
  if (withChildren) ForChildren([clear](ParticleSystem& c) { c.Stop(false, clear); });
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren) ForChildren([](ParticleSystem& c) { c.Clear(false); });
}

void ParticleSystem::Emit(int count) {
  int n = RenderQuality::Current().ParticleCount(count);
  for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // A full system drops the particle rather than deferring it: Simulate has already taken it off
  // the debt.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vector3 dir = Vector3::up(), pos;
  switch (shape) {
    case Shape::Point:
      dir = Random::onUnitSphere();
      break;
    case Shape::Sphere:
      dir = Random::onUnitSphere();
      // The distance is uniform along the radius, not over the volume, so particles crowd towards
      // the centre.
      pos = dir * (radius * Random::value());
      break;
    case Shape::Hemisphere:
      dir = Random::onUnitSphere();
      dir.y = std::fabs(dir.y);
      pos = dir * (radius * Random::value());
      break;
    case Shape::Cone: {
      // Cones open along the object's forward axis, like the engine's default cone emitter.
      Vector2 c = Random::insideUnitCircle();
      // At 45 degrees spread is 1: a point on the circle's rim leaves at 45 degrees, one at the
      // centre goes straight ahead.
      float spread = std::tan(angle * Mathf::Deg2Rad);
      pos = Vector3(c.x, c.y, 0) * radius;
      dir = Vector3(c.x * spread, c.y * spread, 1.0f).normalized();
      break;
    }
    case Shape::Box:
      pos = {Random::Range(-0.5f, 0.5f) * boxSize.x, Random::Range(-0.5f, 0.5f) * boxSize.y,
             Random::Range(-0.5f, 0.5f) * boxSize.z};
      dir = Vector3::forward();
      break;
  }
  Particle p;
  // The floor keeps SizeOf and ColorOf from dividing by zero.
  p.lifetime = std::max(0.01f, Pick(startLifetime));
  p.size = Pick(startSize);
  p.color = Color::Lerp(startColor, startColorAlt, Random::value());
  p.rotation = Random::Range(0.0f, 360.0f);
  p.position = pos;
  p.velocity = dir * Pick(startSpeed);
  // World particles take the object's transform once, at birth, and no longer follow it
  // afterwards.
  if (simulationSpace == Space::World) {
    p.position = transform()->TransformPoint(pos);
    p.velocity = transform()->TransformDirection(p.velocity);
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0.0f) return;
  // Gravity pulls down in the world; a local simulation sees it in its own axes.
  Vector3 g = Vector3::down() * (GRAVITY * gravityModifier * dt);
  if (simulationSpace == Space::Local) g = transform()->InverseTransformDirection(g);
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g) * keep;
    p.position += p.velocity * dt;
  }
  // Removal comes before emission, so new particles stay at age 0 until the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    time_ += dt;
    float active = time_ - startDelay;
    if (active > 0.0f) {
      // Fractions carry over between frames: rate 10 at share 0.7 and dt 0.016 adds 0.112, so the
      // ninth frame emits the first particle. The min leaves out the part of dt that fell within
      // the start delay.
      emitDebt_ += rateOverTime * RenderQuality::Current().settings().particleShare * std::min(dt, active);
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      for (int k = 0; k < n; ++k) EmitOne();
      for (size_t i = 0; i < bursts.size(); ++i) {
        const Burst& b = bursts[i];
        // A long frame catches up on missed cycles: with time 0, interval 0.1 and 3 cycles, a
        // first step reaching 0.25 fires all three.
        while (burstsFired_[i] < b.cycles &&
               active >= b.time + b.interval * static_cast<float>(burstsFired_[i])) {
          Emit(b.count);
          ++burstsFired_[i];
        }
      }
    }
    if (time_ - startDelay >= duration) {
      if (loop) {
        // The overshoot is kept and the delay is not repeated: delay 1, duration 5 and time 6.2
        // wrap to 1.2.
        time_ = startDelay + std::fmod(time_ - startDelay, std::max(duration, 1e-3f));
        burstsFired_.assign(bursts.size(), 0);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
  playing_ = false;
  if (stopAction == StopAction::Disable) gameObject()->SetActive(false);
  if (stopAction == StopAction::Destroy) gameObject()->world()->Destroy(gameObject());
}

void ParticleSystem::Update() {
  if (playing_ || !particles_.empty()) Simulate(Time::deltaTime());
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = p.age / p.lifetime;
  return p.size * Mathf::Lerp(sizeOverLifeStart, sizeOverLifeEnd, t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  if (!colorOverLife) return p.color;
  Color k = Color::Lerp(colorOverLifeStart, colorOverLifeEnd, p.age / p.lifetime);
  return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == Space::World ? p.position : transform()->TransformPoint(p.position);
}

}  // namespace bf
