/*
 * Checks particle emission, lifetime, drawing and motion by ticking a real World and counting or
 * locating particles. The expected numbers rest on frames of 1/60 s and on the order inside a
 * frame: existing particles age first, so one emitted during a tick has age 0 at its end, while
 * one emitted by a direct Emit between ticks ages in the very next tick. Most tests switch off the
 * rate, speed or radius they do not examine, so that a single cause explains the result.
 */
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/draw_queue.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Records what the draw queue holds at render time (the queue is emptied at frame end).
struct QueueProbe : WorldSystem {
  std::vector<ParticleDrawItem> seen;
  void Render(World& world) override { seen = world.GetSystem<DrawQueue>()->particles; }
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A one-shot system with no continuous emission; tests add what they need.
  ParticleSystem* Make(bool play = false) {
    // The object stays dormant while fields are set, because OnEnable reads playOnAwake and Awake
    // reads randomSeed; Live comes after the test's own changes.
    Object* o = world.CreateDormant("sparks", nullptr, nullptr);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = play;
    ps->loop = false;
    ps->duration = 1.0F;
    ps->rateOverTime = 0.0F;
    ps->startLifetime = 10.0F;
    ps->startSpeed = 0.0F;
    ps->shape.radius = 0.0F;
    return ps;
  }
  void Live(ParticleSystem* ps) { world.BringToLife(ps->object()); }

  World world;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesOncePerCycle) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    World fresh;
    Object* o = fresh.CreateDormant("burst", nullptr, nullptr);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = loop;
    ps->duration = 1.0F;
    ps->rateOverTime = 0.0F;
    ps->startLifetime = 10.0F;
    ps->bursts = {{0.0F, 5}, {0.5F, 3}};
    fresh.BringToLife(*o);
    fresh.TickFrames(1);
    EXPECT_EQ(ps->particleCount(), 5u);
    fresh.TickFrames(30);  // 0.52 s
    EXPECT_EQ(ps->particleCount(), 8u);
    // After 67 frames the looping system has fired 5 + 3 and then 5 again, giving 13; the second
    // burst of 3 is not due until 1.5 s. Lifetimes of 10 s mean that no death disturbs the counts.
    fresh.TickFrames(36);  // 1.12 s: a looping system has begun its second cycle
    EXPECT_EQ(ps->particleCount(), loop ? 13u : 8u);
    EXPECT_TRUE(ps->isPlaying()) << "particles are still alive";
    EXPECT_EQ(ps->isEmitting(), loop);
  }
}

TEST_F(ParticleSystemTest, RateEmitsPerSecondUpToTheCap) {
  ParticleSystem* ps = Make(true);
  ps->loop = true;
  ps->rateOverTime = 30.0F;
  Live(ps);
  world.TickFrames(60);
  // One particle of slack allows for rounding in the carried fraction.
  EXPECT_NEAR(static_cast<double>(ps->particleCount()), 30.0, 1.0);
  ps->maxParticles = 40;
  // Two more seconds at 30 per second would bring the total to about 90, so the cap of 40 is what
  // stops it.
  world.TickFrames(120);
  EXPECT_EQ(ps->particleCount(), 40u);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndTheOneShotEnds) {
  ParticleSystem* ps = Make(true);
  ps->startLifetime = 0.5F;
  ps->bursts = {{0.0F, 4}};
  Live(ps);
  // The burst is emitted during the first tick, so after 29 ticks its particles are 28/60 = 0.47 s
  // old, just short of 0.5. Two more ticks take them to the limit.
  world.TickFrames(29);
  EXPECT_EQ(ps->particleCount(), 4u);
  world.TickFrames(2);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_TRUE(ps->isPlaying()) << "the cycle of one second is not over";
  // 62 ticks in all carry the clock past 1 s; with no particles left, the system stops playing in
  // the tick that ends the cycle.
  world.TickFrames(31);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutWhileClearRemovesThem) {
  ParticleSystem* ps = Make(true);
  ps->loop = true;
  ps->rateOverTime = 60.0F;
  ps->startLifetime = 1.0F;
  Live(ps);
  world.TickFrames(30);
  const size_t alive = ps->particleCount();
  ASSERT_GT(alive, 20u);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // About one particle was born per tick, so the ages now run from roughly 40/60 to 69/60 s. Those
  // that reached 1 s are gone, which shows that ageing goes on after Stop.
  world.TickFrames(40);  // the oldest have died, the youngest live on
  EXPECT_GT(ps->particleCount(), 0u) << "stopped, not cleared";
  EXPECT_LT(ps->particleCount(), alive) << "and no new ones";
  world.TickFrames(60);
  EXPECT_EQ(ps->particleCount(), 0u);

  ps->Play();
  world.TickFrames(30);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0u);
  world.TickFrames(30);
  EXPECT_GT(ps->particleCount(), 20u) << "clearing does not stop emission";
}

TEST_F(ParticleSystemTest, DrawItemsGoToTheQueueOnlyWhenOneExists) {
  ParticleSystem* ps = Make();
  ps->object().transform().SetLocalPosition({10, 0, 0});
  ps->object().SetLayer(7);
  ps->startColor = Color::Red();
  ps->endColor = Color(0, 0, 1, 0);
  ps->startSize = 0.25F;
  ps->startLifetime = 2.0F;
  Live(ps);
  ps->Emit(3);
  world.TickFrames(5);  // no queue: nothing to hand over, nothing breaks
  EXPECT_EQ(ps->particleCount(), 3u);

  world.AddSystem(std::make_unique<DrawQueue>());
  auto* probe = world.AddSystem(std::make_unique<QueueProbe>());
  // 5 + 55 ticks make an age of 1 s out of a lifetime of 2 s, so the colour is halfway between
  // start and end.
  world.TickFrames(55);  // one second old
  ASSERT_EQ(probe->seen.size(), 3u);
  const ParticleDrawItem& item = probe->seen[0];
  EXPECT_NEAR(item.position.x, 10.0F, 1e-4F) << "local particles follow the object in world space";
  EXPECT_FLOAT_EQ(item.size, 0.25F);
  EXPECT_EQ(item.layer, 7);
  EXPECT_NEAR(item.color.r, 0.5F, 0.01F);
  EXPECT_NEAR(item.color.b, 0.5F, 0.01F);
  EXPECT_TRUE(world.GetSystem<DrawQueue>()->particles.empty()) << "the queue is emptied after each frame";
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheObjectMoves) {
  for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    World fresh;
    Object* o = fresh.CreateObject("o");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0.0F;
    ps->shape.radius = 0.0F;
    ps->simulationSpace = space;
    ps->Emit(1);
    // The move comes after Emit: a world particle has already stored its position, while a local
    // one is transformed when asked. Zero speed and gravity leave the move as the only influence
    // on y.
    o->transform().SetLocalPosition({0, 5, 0});
    fresh.TickFrames(1);
    EXPECT_NEAR(ps->WorldPositionOf(ps->particles()[0]).y, space == ParticleSimulationSpace::World ? 0.0F : 5.0F,
                1e-4F);
  }
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticles) {
  ParticleSystem* ps = Make();
  ps->gravityModifier = 1.0F;
  ps->startSpeed = 2.0F;  // along +Z: a cone of angle 0 and radius 0 points straight ahead
  ps->shape.angle = 0.0F;
  Live(ps);
  ps->Emit(1);
  world.TickFrames(60);
  const Vec3 p = ps->particles()[0].position;
  EXPECT_NEAR(p.z, 2.0F, 1e-3F);
  // Velocity is updated before position, so 60 steps fall 9.81 * (60 * 61 / 2) / 3600 = 4.99
  // rather than the exact 4.905. The tolerance of 0.1 covers that difference.
  EXPECT_NEAR(p.y, -0.5F * 9.81F, 0.1F);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  auto positions = [](uint32_t seed) {
    World w;
    Object* o = w.CreateDormant("a", nullptr, nullptr);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->shape.type = ParticleShapeType::Sphere;
    ps->randomSeed = seed;
    w.BringToLife(*o);
    ps->Emit(20);
    w.TickFrames(3);
    std::vector<float> out;
    for (const auto& p : ps->particles()) {
      out.push_back(p.position.x);
      // Without gravity the velocity is constant, so taking back three frames of travel gives the
      // birth position, to be compared with the default radius of 1.
      EXPECT_LE(glm::length(p.position - p.velocity * (3.0F / 60.0F)), 1.0F + 1e-4F) << "born inside the sphere";
    }
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

}  // namespace
}  // namespace engine
