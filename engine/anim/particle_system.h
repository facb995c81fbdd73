#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/object.h"

namespace engine {

enum class ParticleShapeType { Sphere, Cone };
enum class ParticleSimulationSpace { Local, World };

/// Where new particles start and which way they fly. A sphere emits from a random point
/// inside its radius, outwards. A cone emits along the object's +Z from a disc of `radius`,
/// each particle tilted away from the axis by up to `angle` degrees (more towards the rim).
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float radius = 1.0F;
  float angle = 25.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("type", &ParticleShape::type)("radius", &ParticleShape::radius)("angle", &ParticleShape::angle);
  }
};

/// `count` particles at once, `time` seconds into each cycle of the system.
struct ParticleBurst {
  float time = 0.0F;
  int count = 10;

  template <typename T>
  static void DescribeFields(T& t) {
    t("time", &ParticleBurst::time)("count", &ParticleBurst::count);
  }
};

/// A simple CPU particle emitter. A cycle lasts `duration` seconds; in it particles are
/// emitted at `rateOverTime` per second plus the bursts, up to `maxParticles` alive. A
/// looping system starts a new cycle at the end of each; a one-shot system stops emitting
/// and finishes once its last particle has died. Particles fly at their start speed under
/// gravity (9.81 m/s² down, times `gravityModifier`) and fade from `startColor` to
/// `endColor` when one is given. In local simulation they move with the object; in world
/// simulation they stay where they were emitted.
///
/// Random choices come from the system's own generator seeded by `randomSeed` (0: a seed
/// derived from the object's name), so a given system behaves the same on every run.
class ParticleSystem : public Component {
  DEFUSE_COMPONENT(ParticleSystem)
 public:
  float duration = 5.0F;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0F;
  float startSpeed = 5.0F;
  float startSize = 1.0F;
  Color startColor = Color::White();
  std::optional<Color> endColor;
  float gravityModifier = 0.0F;
  int maxParticles = 1000;
  float rateOverTime = 10.0F;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  uint32_t randomSeed = 0;

  template <typename T>
  static void DescribeFields(T& t) {
    t("duration", &ParticleSystem::duration)("loop", &ParticleSystem::loop)(
        "playOnAwake", &ParticleSystem::playOnAwake)("startLifetime", &ParticleSystem::startLifetime)(
        "startSpeed", &ParticleSystem::startSpeed)("startSize", &ParticleSystem::startSize)(
        "startColor", &ParticleSystem::startColor)("endColor", &ParticleSystem::endColor)(
        "gravityModifier", &ParticleSystem::gravityModifier)("maxParticles", &ParticleSystem::maxParticles)(
        "rateOverTime", &ParticleSystem::rateOverTime)("bursts", &ParticleSystem::bursts)(
        "shape", &ParticleSystem::shape)("simulationSpace", &ParticleSystem::simulationSpace)(
        "randomSeed", &ParticleSystem::randomSeed);
  }

  struct Particle {
    Vec3 position{0.0F};  // local or world, by simulationSpace
    Vec3 velocity{0.0F};
    float age = 0.0F;
    float lifetime = 1.0F;
    float size = 1.0F;
  };

  /// Starts (or restarts, when stopped) a cycle. Playing systems keep playing.
  void Play();
  /// Stops emitting; particles already alive live out their lifetime.
  void Stop();
  /// Removes every particle at once (emission is not affected).
  void Clear();
  /// Emits `count` particles now, whether the system is playing or not.
  void Emit(int count);

  /// True from Play until Stop, or until a one-shot cycle has ended and its particles died.
  [[nodiscard]] bool isPlaying() const { return m_playing; }
  [[nodiscard]] bool isEmitting() const { return m_playing && m_emitting; }
  [[nodiscard]] size_t particleCount() const { return m_particles.size(); }
  [[nodiscard]] const std::vector<Particle>& particles() const { return m_particles; }
  /// Seconds into the current cycle.
  [[nodiscard]] float time() const { return m_time; }
  /// The colour of a particle at its present age.
  [[nodiscard]] Color ColorOf(const Particle& p) const;
  /// Where a particle is in world space.
  [[nodiscard]] Vec3 WorldPositionOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Simulate(float dt);
  void EmitOne();
  void EmitBursts(float from, float to, bool includeFrom);
  float Random01();

  std::vector<Particle> m_particles;
  uint64_t m_rng = 0;
  float m_time = 0.0F;
  float m_emitCarry = 0.0F;  // fraction of a particle owed by the rate
  bool m_playing = false;
  bool m_emitting = false;
  bool m_cycleStart = false;  // bursts at time 0 of the cycle are still due
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::ParticleShapeType, {"Sphere", engine::ParticleShapeType::Sphere},
                  {"Cone", engine::ParticleShapeType::Cone});
DEFUSE_ENUM_NAMES(engine::ParticleSimulationSpace, {"Local", engine::ParticleSimulationSpace::Local},
                  {"World", engine::ParticleSimulationSpace::World});
