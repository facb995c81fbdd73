/*
 * Checks single tweens from creation to their end: easing, loops, delay, killing, time scale,
 * target life and callbacks. The fixture tweens its own float through a getter and setter, while
 * other tests use local variables or object transforms. Time passes only through TickFrames, with
 * 60 frames to the second. Near comparisons are used in mid-flight and exact ones at the ends,
 * where interpolation returns the stored start or end value itself.
 */
#include "engine/tween/tweener.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace engine {
namespace {

class TweenerTest : public ::testing::Test {
 protected:
  // The lambdas capture the fixture and no target is bound, so the tween relies on the fixture
  // outliving it. The start is read from value in the first frame played, not here.
  Tween FloatTween(float end, float duration) {
    return tweener.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  World world;
  Tweener& tweener = Tweener::Of(world);
  float value = 0;
};

// The fixture has already called Of, so this second call must return the existing system instead
// of adding another.
TEST_F(TweenerTest, OfAddsOneTweenerPerWorld) {
  EXPECT_EQ(&Tweener::Of(world), world.GetSystem<Tweener>());
}

TEST_F(TweenerTest, EndsExactlyOnTheEndValueOnTheLastFrameWithTheEaseInBetween) {
  value = 0.1F;
  int completions = 0;
  Tween t = FloatTween(0.7F, 1.0F).SetEase(Ease::InQuad).OnComplete([&] { ++completions; });
  world.TickFrames(30);
  // InQuad squares the time fraction: 0.5 gives 0.25, so value is 0.1 + 0.6 * 0.25 = 0.25.
  EXPECT_NEAR(value, 0.1F + 0.6F * 0.25F, 1e-4F) << "InQuad at half time is a quarter of the way";
  world.TickFrames(29);
  // After 59 frames the tween is one frame short of its end; frame 60 must both land on 0.7 and
  // complete.
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completions, 0);
  world.TickFrames(1);
  EXPECT_EQ(value, 0.7F);
  EXPECT_FALSE(t.IsActive());
  world.TickFrames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweener.ActiveCount(), 0U);
}

TEST_F(TweenerTest, DefaultCurveIsOutQuad) {
  Tween t = FloatTween(1.0F, 1.0F);
  world.TickFrames(30);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, which a linear curve (0.5) could not give.
  EXPECT_NEAR(value, 0.75F, 1e-4F);
}

struct LoopCase {
  int loops;
  LoopType type;
  float at;        // seconds
  float expected;  // value of a Linear 0 → 1 tween of 1 s
  bool active;
};

TEST_F(TweenerTest, LoopsRestartOrYoyoAndCompleteOnceAtTheVeryEnd) {
  // Odd-numbered passes, counted from 0, run backwards under Yoyo. At 1.25 s pass 1 is 0.25 s in
  // and shows 1 - 0.25 = 0.75; at 10.5 s pass 10 runs forwards and shows 0.5. Two passes therefore
  // end at 0 and three at 1.
  const LoopCase cases[] = {
      {3, LoopType::Restart, 1.5F, 0.5F, true}, {3, LoopType::Restart, 3.0F, 1.0F, false},
      {2, LoopType::Yoyo, 1.25F, 0.75F, true},  {2, LoopType::Yoyo, 2.0F, 0.0F, false},
      {3, LoopType::Yoyo, 3.0F, 1.0F, false},   {-1, LoopType::Yoyo, 10.5F, 0.5F, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << " loops, type " << static_cast<int>(c.type) << ", at " << c.at);
    World w;
    // Starts outside the 0 to 1 range, so an expected 0 can only come from the setter having run.
    float v = -1;
    int completions = 0;
    Tween t = Tweener::Of(w)
                  .To([] { return 0.0F; }, [&v](float x) { v = x; }, 1.0F, 1.0F)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { ++completions; });
    w.TickFrames(static_cast<int>(std::lround(c.at * 60.0F)));
    EXPECT_NEAR(v, c.expected, 1e-4F);
    if (!c.active) {
      EXPECT_EQ(v, c.expected) << "exact at the end";
    }
    EXPECT_EQ(t.IsActive(), c.active);
    // Two more seconds show that a finite tween completes just once and an endless one not at all.
    w.TickFrames(120);
    EXPECT_EQ(completions, c.loops < 0 ? 0 : 1);
  }
}

TEST_F(TweenerTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItStarts) {
  Tween t = FloatTween(10.0F, 1.0F).SetDelay(0.5F).SetEase(Ease::Linear);
  world.TickFrames(15);
  // Nothing is rendered before the delay is over, so this value is not overwritten.
  value = 4.0F;  // changed during the delay: the tween starts from here
  world.TickFrames(15);
  EXPECT_EQ(value, 4.0F);
  world.TickFrames(30);
  // One second in, the delay has used 0.5 s and the move is at half: 4 + (10 - 4) * 0.5 = 7. Had
  // the start been read at creation, it would be 5.
  EXPECT_NEAR(value, 7.0F, 1e-3F);
  world.TickFrames(30);
  EXPECT_EQ(value, 10.0F);
}

TEST_F(TweenerTest, KillStopsWithoutCompletingAndCompleteJumpsToTheEnd) {
  int completions = 0;
  Tween killed = FloatTween(1.0F, 1.0F).OnComplete([&] { ++completions; });
  world.TickFrames(30);
  const float reached = value;
  killed.Kill();
  // A second Kill returns early, since the tween is already marked as killed.
  killed.Kill();
  world.TickFrames(60);
  EXPECT_EQ(value, reached);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(killed.IsActive());

  Tween completed = FloatTween(5.0F, 1.0F).OnComplete([&] { ++completions; });
  world.TickFrames(10);
  completed.Complete();
  EXPECT_EQ(value, 5.0F);
  // Asking for completion again must not run the callback twice: the completed flag makes this
  // call return at once.
  completed.Kill(true);
  world.TickFrames(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenerTest, UnscaledTweensRunWhileTimeIsStopped) {
  world.SetTimeScale(0.0F);
  float unscaled = 0;
  Tween a = FloatTween(1.0F, 0.5F);
  Tween b = tweener.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0F, 0.5F).SetUpdate(true);
  world.TickFrames(30);
  // The scaled tween is still advanced, but by zero seconds, so it keeps showing its start and
  // stays active.
  EXPECT_EQ(value, 0.0F);
  EXPECT_EQ(unscaled, 1.0F);
  EXPECT_TRUE(a.IsActive());
}

TEST_F(TweenerTest, TransformShortcutsReachTheirTargetsExactly) {
  Object* parent = world.CreateObject("parent");
  parent->transform().SetLocalPosition(Vec3(10, 0, 0));
  Object* o = world.CreateObject("lid", parent);
  const Quat turned = QuatFromEulerDegrees(Vec3(0, 90, 0));
  // The three tweens share an object but write different properties, so they can run side by side.
  Tween move = tweener.MoveTo(*o, Vec3(10, 5, 0), 0.5F);
  Tween scale = tweener.ScaleTo(*o, 2.0F, 0.5F);
  Tween rotate = tweener.LocalRotateTo(*o, Vec3(0, 90, 0), 0.5F);
  world.TickFrames(15);
  EXPECT_GT(o->transform().localPosition().y, 0.0F);
  EXPECT_LT(o->transform().localPosition().y, 5.0F);
  world.TickFrames(15);
  // The parent stands at x = 10, so world (10, 5, 0) is local (0, 5, 0).
  EXPECT_EQ(o->transform().localPosition(), Vec3(0, 5, 0)) << "world target under a moved parent";
  EXPECT_EQ(o->transform().localScale(), Vec3(2.0F));
  EXPECT_EQ(o->transform().localRotation(), turned);

  Color c = Color::Black();
  Tween color = tweener.To([&] { return c; }, [&](Color v) { c = v; }, Color::Red(), 0.25F);
  world.TickFrames(15);
  EXPECT_EQ(c, Color::Red());
}

TEST_F(TweenerTest, DestroyedTargetKillsItsTweensWithoutTouchingIt) {
  Object* o = world.CreateObject("wire");
  int completions = 0;
  int updates = 0;
  Tween t =
      tweener.LocalMoveTo(*o, Vec3(0, 1, 0), 1.0F).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
  world.TickFrames(30);
  world.Destroy(o);
  // Taken after the destruction, so any later difference would mean the tween was rendered without
  // its target.
  const int updatesBefore = updates;
  world.TickFrames(60);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(updates, updatesBefore);
  t.Complete();  // on a dead target: does nothing
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenerTest, KillAllTargetsOnlyThatObject) {
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b");
  int completions = 0;
  Tween ta1 = tweener.LocalMoveTo(*a, Vec3(1), 1.0F);
  Tween ta2 = tweener.ScaleTo(*a, 3.0F, 1.0F).OnComplete([&] { ++completions; });
  Tween tb = tweener.LocalMoveTo(*b, Vec3(1), 1.0F);
  world.TickFrames(6);
  // Both tweens of a are counted though they drive different properties; ta2 is killed without its
  // completion callback.
  EXPECT_EQ(tweener.KillAll(*a), 2);
  EXPECT_FALSE(ta1.IsActive());
  EXPECT_FALSE(ta2.IsActive());
  EXPECT_TRUE(tb.IsActive());
  // With complete set, b jumps to its end value and the tween still counts as one killed.
  EXPECT_EQ(tweener.KillAll(*b, true), 1);
  EXPECT_EQ(b->transform().localPosition(), Vec3(1));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenerTest, CallbacksMayStartTweensAndKillThemselves) {
  Tween second;
  // The callback runs inside the tweener's own pass over its list in frame 30. The new tween waits
  // for frame 31, starts from the 1 reached by then, and ends in frame 60.
  Tween first = FloatTween(1.0F, 0.5F).OnComplete([&] { second = FloatTween(2.0F, 0.5F).SetEase(Ease::Linear); });
  Tween self;
  int updates = 0;
  float other = 0;
  // self is declared beforehand so the callback can refer to it. Its Kill happens in the middle of
  // rendering, and the tween must then neither complete nor update again.
  self = tweener.To([&] { return other; }, [&](float v) { other = v; }, 1.0F, 1.0F).OnUpdate([&] {
    ++updates;
    self.Kill();
  });
  world.TickFrames(30);
  EXPECT_EQ(value, 1.0F);
  EXPECT_TRUE(second.IsActive()) << "created by a callback; it starts moving next frame";
  world.TickFrames(30);
  EXPECT_EQ(value, 2.0F);
  EXPECT_EQ(updates, 1);
}

TEST_F(TweenerTest, ZeroDurationLandsOnTheEndInTheNextFrame) {
  int completions = 0;
  Tween t = FloatTween(3.0F, 0.0F).OnComplete([&] { ++completions; });
  // Creation alone changes nothing. The first frame finds a zero length, renders the full fraction
  // 1 without dividing by the duration, and completes.
  world.TickFrames(1);
  EXPECT_EQ(value, 3.0F);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine
