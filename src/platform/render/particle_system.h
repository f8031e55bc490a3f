// Billboard particle effects: emission by rate and bursts from a point, sphere, cone or box,
// lifetime, speed, size and colour at birth, gravity, and size and colour over each particle's
// life. Simulated every frame on every device (headless too), drawn as soft round sprites.
#pragma once

#include <vector>

#include "platform/render/component_list.h"

namespace bf {

struct MinMax {
  float min = 1.0f, max = 1.0f;
  constexpr MinMax() = default;
  constexpr MinMax(float v) : min(v), max(v) {}
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleSystem : public ListedComponent<ParticleSystem> {
 public:
  enum class Shape { Point, Sphere, Hemisphere, Cone, Box };
  enum class Space { Local, World };
  enum class StopAction { None, Disable, Destroy };

  struct Burst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
  };
  struct Particle {
    Vector3 position, velocity;  // in the simulation space
    float lifetime = 1.0f, age = 0.0f;
    float size = 1.0f;
    Color color;
    float rotation = 0.0f;
  };

  // Main settings.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  MinMax startLifetime{1.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{1.0f};
  Color startColor = Color::white();
  Color startColorAlt = Color::white();  // each particle picks between the two
  float gravityModifier = 0.0f;
  float drag = 0.0f;  // velocity lost per second, 0..1
  int maxParticles = 1000;
  Space simulationSpace = Space::Local;
  StopAction stopAction = StopAction::None;
  bool additive = false;  // glowing sparks blend by adding light
  // Emission.
  float rateOverTime = 10.0f;
  std::vector<Burst> bursts;
  // Shape.
  Shape shape = Shape::Cone;
  float radius = 1.0f;
  float angle = 25.0f;  // cone half angle, degrees
  Vector3 boxSize{1, 1, 1};
  // Over life: size multiplier and colour, from birth to death (alpha included).
  float sizeOverLifeStart = 1.0f, sizeOverLifeEnd = 1.0f;
  bool colorOverLife = false;
  Color colorOverLifeStart = Color::white(), colorOverLifeEnd = {1, 1, 1, 0};

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Pause();
  void Clear(bool withChildren = true);
  void Emit(int count);
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's size and colour at its age, after the over-life settings.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  // Particle position in the world.
  Vector3 WorldPosition(const Particle& p) const;

  void Awake() override;
  // A pooled effect taken out again plays afresh, like on its first awakening.
  void OnEnable() override;
  void Update() override;

 private:
  template <class Fn>
  void ForChildren(Fn fn);
  void EmitOne();
  void Finish();
  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::vector<int> burstsFired_;
  bool playing_ = false, paused_ = false, emitting_ = false;
};

}  // namespace bf
