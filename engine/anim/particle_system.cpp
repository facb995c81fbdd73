/*
 * Emits, moves and retires particles on the CPU and hands the living ones to the draw queue.
 * Simulate, run from Update, first ages and moves what is alive, then walks the emission clock
 * through the frame, and last decides whether a one-shot has finished. Rate, bursts and direct
 * calls all go through Emit, which holds the cap, and EmitOne, which draws from m_rng. Awake has
 * to seed that generator before anything is emitted, or the seed has no say in those particles.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/draw_queue.h"
#include "engine/core/world.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(ParticleSystem)

namespace {
constexpr float kGravity = 9.81F;
constexpr float kPi = 3.14159265358979F;

// SplitMix64: a small, fast generator whose whole state is one integer, so a system's
// sequence is fixed by its seed on every platform.
uint64_t NextRandom(uint64_t& state) {
  // The step is odd, so the state visits all 2^64 values before repeating, and a state of 0 works
  // like any other.
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint64_t HashName(const std::string& name) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}
}  // namespace

float ParticleSystem::Random01() {
  // 24 random bits give every float in [0, 1) an equal step.
  return static_cast<float>(NextRandom(m_rng) >> 40) * (1.0F / 16777216.0F);
}

void ParticleSystem::Awake() {
  // While randomSeed is 0, systems on objects with equal names share one sequence.
  m_rng = randomSeed != 0 ? randomSeed : HashName(object().name);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A hidden effect does not resume half-way when shown again.
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  // A one-shot that only waits for its last particles has m_emitting false, so it gets past this
  // test and starts a new cycle alongside them.
  if (m_playing && m_emitting) return;
  m_playing = true;
  m_emitting = true;
  m_time = 0.0F;
  m_emitCarry = 0.0F;
  m_cycleStart = true;
}

void ParticleSystem::Stop() {
  m_playing = false;
  m_emitting = false;
}

void ParticleSystem::Clear() {
  m_particles.clear();
}

void ParticleSystem::Emit(int count) {
  // The cap is tested before each particle; what does not fit is dropped, not owed for later.
  for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Vec3 position{0.0F};
  Vec3 direction{0.0F, 0.0F, 1.0F};
  if (shape.type == ParticleShapeType::Sphere) {
    // A uniform direction, then a radius with cube-root spacing for a uniform volume.
    const float z = Random01() * 2.0F - 1.0F;
    const float phi = Random01() * 2.0F * kPi;
    const float r = std::sqrt(std::max(0.0F, 1.0F - z * z));
    direction = {r * std::cos(phi), r * std::sin(phi), z};
    position = direction * (shape.radius * std::cbrt(Random01()));
  } else {
    const float phi = Random01() * 2.0F * kPi;
    const float u = std::sqrt(Random01());  // uniform over the disc
    const Vec2 radial{std::cos(phi), std::sin(phi)};
    position = Vec3(radial * (u * shape.radius), 0.0F);
    // With angle 25 and u = 0.5 the tilt is 12.5 degrees. It depends on u and not on the radius,
    // so a disc of radius 0 still sprays the full cone.
    const float tilt = glm::radians(std::clamp(shape.angle, 0.0F, 90.0F)) * u;
    direction = {radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt)};
  }
  Particle p;
  p.velocity = direction * startSpeed;
  p.position = position;
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(position);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // The floor keeps the division by lifetime in ColorOf defined when startLifetime is 0.
  p.lifetime = std::max(startLifetime, 1e-4F);
  p.size = startSize;
  m_particles.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to, bool includeFrom) {
  for (const auto& b : bursts) {
    // The start of the interval is excluded, so a burst at 0.5 fires in the frame that ends at 0.5
    // and not again in the next. A burst at time 0 needs includeFrom to fire at all.
    if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) Emit(b.count);
  }
}

void ParticleSystem::Update() {
  Simulate(world().time().deltaTime);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0F) dt = 0.0F;
  // Age and move what is alive; dead particles are swapped out (order does not matter).
  Vec3 gravity{0.0F, -kGravity * gravityModifier, 0.0F};
  // Local particles are stored in the object's axes, so world down must be turned into them.
  if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  for (size_t i = 0; i < m_particles.size();) {
    Particle& p = m_particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i is not advanced, so the particle moved in from the back is still aged in this pass.
      p = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (m_playing && m_emitting) {
    const float cycle = std::max(duration, 1e-3F);
    // With a cycle of 1, m_time 0.9 and dt 0.3, the first pass emits for 0.9 to 1.0 and the second
    // for 0 to 0.2 of the next cycle.
    float remaining = dt;
    // A long frame may cross the end of several cycles; each gets its bursts.
    for (int guard = 0; guard < 64; ++guard) {
      const float from = m_time;
      const float to = std::min(cycle, m_time + remaining);
      EmitBursts(from, to, m_cycleStart);
      m_cycleStart = false;
      m_emitCarry += rateOverTime * (to - from);
      // At rate 30 and 60 frames a second the carry grows by 0.5 a frame, so one particle comes
      // out every other frame; without the carry, truncation would emit none.
      const int n = static_cast<int>(m_emitCarry);
      m_emitCarry -= static_cast<float>(n);
      Emit(n);
      remaining -= to - from;
      m_time = to;
      if (m_time < cycle) break;
      if (!loop) {
        m_emitting = false;
        break;
      }
      m_time = 0.0F;
      m_cycleStart = true;
      // When the frame ends exactly with the cycle, m_cycleStart stays set and the next frame
      // fires the time 0 bursts.
      if (remaining <= 0.0F) break;
    }
  }
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  if (!endColor) return startColor;
  return Color::Lerp(startColor, *endColor, p.age / p.lifetime);
}

Vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
  return simulationSpace == ParticleSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::LateUpdate() {
  auto* queue = world().GetSystem<DrawQueue>();
  if (!queue || m_particles.empty()) return;
  const int layer = object().layer();
  queue->particles.reserve(queue->particles.size() + m_particles.size());
  for (const Particle& p : m_particles) {
    queue->particles.push_back(ParticleDrawItem{WorldPositionOf(p), p.size, ColorOf(p), layer});
  }
}

}  // namespace engine
