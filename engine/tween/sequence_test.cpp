/*
 * Plays sequences of tweens in a small world and checks positions, callback counts and active
 * flags at chosen moments. The fixture owns the world and its tweener; tests build moves along x,
 * place them in a sequence and then, in most cases, tick whole frames. Expected values assume
 * frames of 1/60 s, so 15 ticks are 0.25 s. A sequence is filled before the first tick, because an
 * empty one has zero length and would complete in its first frame.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include "engine/tween/tweener.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
 protected:
  // Linear easing replaces the OutQuad default, so expected positions are plain proportions: half
  // the time gives half the distance.
  Tween Move(Object& o, float x, float seconds) {
    return tweener.LocalMoveTo(o, Vec3(x, 0, 0), seconds).SetEase(Ease::Linear);
  }
  float X(const Object& o) const { return o.transform().localPosition().x; }
  World world;
  // Must stay below world: members are initialised in declaration order, and Of needs a
  // constructed world.
  Tweener& tweener = Tweener::Of(world);
};

TEST_F(SequenceTest, AppendedTweensRunOneAfterAnotherEachFromWhereThePreviousEnded) {
  Object* o = world.CreateObject("block");
  int completions = 0;
  Sequence s = tweener.CreateSequence();
  // The second move reads its start value only when the playhead reaches it. By then the first has
  // been rendered at its end, so it runs from 1 to 3 and stands at 2 after 0.75 s.
  s.Append(Move(*o, 1, 0.5F)).Append(Move(*o, 3, 0.5F));
  s.OnComplete([&] { ++completions; });
  EXPECT_DOUBLE_EQ(s.Duration(), 1.0);
  world.TickFrames(15);
  EXPECT_NEAR(X(*o), 0.5F, 1e-4F);
  world.TickFrames(15);
  EXPECT_NEAR(X(*o), 1.0F, 1e-4F);
  world.TickFrames(15);
  EXPECT_NEAR(X(*o), 2.0F, 1e-4F) << "the second move starts from the first one's end";
  world.TickFrames(15);
  EXPECT_EQ(X(*o), 3.0F);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s.IsActive());
  // Extra frames after the end prove that a completed sequence is not completed again.
  world.TickFrames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweener.ActiveCount(), 0U);
}

TEST_F(SequenceTest, JoinIntervalAndCallbacksFollowTheTimeline) {
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b");
  std::vector<std::pair<std::string, uint64_t>> calls;
  auto mark = [&](const char* name) {
    return [&calls, name, this] { calls.emplace_back(name, world.time().frameCount); };
  };
  Sequence s = tweener.CreateSequence();
  // Timeline in seconds: "start" at 0, a moves over 0 to 0.5, b over 0 to 0.25, pause until 1.0,
  // "after pause" at 1.0, a returns by 1.5. Join starts b where the last appended move began, so
  // it adds no length.
  s.AppendCallback(mark("start"))
      .Append(Move(*a, 1, 0.5F))
      .Join(Move(*b, 2, 0.25F).OnComplete(mark("b done")))
      .AppendInterval(0.5F)
      .AppendCallback(mark("after pause"))
      .Append(Move(*a, 0, 0.5F));
  EXPECT_DOUBLE_EQ(s.Duration(), 1.5);
  world.TickFrames(15);
  EXPECT_EQ(X(*b), 2.0F) << "joined: ran together with the first move";
  EXPECT_NEAR(X(*a), 0.5F, 1e-4F);
  world.TickFrames(45);
  EXPECT_NEAR(X(*a), 1.0F, 1e-4F) << "the interval holds";
  world.TickFrames(30);
  EXPECT_EQ(X(*a), 0.0F);
  // Frame numbers are time times 60: 0.25 s is frame 15 and 1.0 s is frame 60. The callback at 0
  // fires in frame 1, the first one rendered, since the playhead begins at -1.
  const std::vector<std::pair<std::string, uint64_t>> expected = {{"start", 1}, {"b done", 15}, {"after pause", 60}};
  EXPECT_EQ(calls, expected);
}

TEST_F(SequenceTest, LoopingSequenceReplaysFromTheStartAndCallsBackEveryPass) {
  Object* o = world.CreateObject("o");
  int passes = 0;
  int completions = 0;
  Sequence s = tweener.CreateSequence();
  // The callback sits exactly at the end of a 0.5 s pass. It still runs on every pass because
  // entering a later pass first renders the end of the one being left.
  s.Append(Move(*o, 1, 0.25F)).Append(Move(*o, 2, 0.25F)).AppendCallback([&] { ++passes; });
  s.SetLoops(3).OnComplete([&] { ++completions; });
  world.TickFrames(51);  // 0.85 s: second pass, 0.1 s into its second move
  // 0.85 s minus one 0.5 s pass leaves 0.35 s, which is 0.1 s into the 0.25 s move from 1 to 2: 1
  // + 0.1 / 0.25 = 1.4.
  EXPECT_NEAR(X(*o), 1.4F, 1e-4F);
  EXPECT_EQ(passes, 1);
  world.TickFrames(39);
  EXPECT_EQ(X(*o), 2.0F);
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackToItsStart) {
  Object* o = world.CreateObject("o");
  Sequence s = tweener.CreateSequence();
  s.Append(Move(*o, 1, 0.5F)).Append(Move(*o, 3, 0.5F));
  s.SetLoops(2, LoopType::Yoyo);
  world.TickFrames(75);  // 0.25 s into the backward pass: inside the second move
  // 1.25 s is 0.25 s into the backward pass, so the timeline is shown at 1.0 - 0.25 = 0.75 s,
  // halfway from 1 to 3.
  EXPECT_NEAR(X(*o), 2.0F, 1e-4F);
  world.TickFrames(30);  // 0.75 s back: inside the first move
  // Shown at 0.25 s. The second move is rewound to its start before the first is rendered, so the
  // first has the last word on x.
  EXPECT_NEAR(X(*o), 0.5F, 1e-4F);
  world.TickFrames(15);
  EXPECT_EQ(X(*o), 0.0F);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ATweenWhoseTargetDiesIsDroppedAndTheRestPlaysOn) {
  Object* doomed = world.CreateObject("doomed");
  Object* survivor = world.CreateObject("survivor");
  int completions = 0;
  Sequence s = tweener.CreateSequence();
  // Only the first move is bound to doomed; the sequence has no target of its own, so losing one
  // child leaves its length and completion unchanged.
  s.Append(Move(*doomed, 1, 0.5F)).Join(Move(*survivor, 1, 1.0F));
  s.OnComplete([&] { ++completions; });
  world.TickFrames(10);
  world.Destroy(doomed);
  world.TickFrames(50);
  EXPECT_EQ(X(*survivor), 1.0F);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, KillingTheSequenceStopsEverythingInsideAndKillAllReachesInside) {
  Object* o = world.CreateObject("o");
  Object* p = world.CreateObject("p");
  Tween inner = Move(*o, 1, 1.0F);
  Tween other = Move(*p, 1, 1.0F);
  Sequence s = tweener.CreateSequence();
  s.Append(inner).Join(other);
  world.TickFrames(15);
  // The sequence is not bound to p, so the search goes on into its items and counts the one match.
  EXPECT_EQ(tweener.KillAll(*p), 1);
  EXPECT_FALSE(other.IsActive());
  EXPECT_TRUE(s.IsActive());
  const float pAt = X(*p);
  s.Kill();
  // The handle shares its state with the copy in the sequence, so it sees the kill passed down to
  // the children.
  EXPECT_FALSE(inner.IsActive());
  const float oAt = X(*o);
  world.TickFrames(60);
  EXPECT_EQ(X(*o), oAt);
  EXPECT_EQ(X(*p), pAt);
}

TEST_F(SequenceTest, CompletingJumpsToTheEndRunningCallbacksOnce) {
  Object* o = world.CreateObject("o");
  int callbacks = 0;
  int completions = 0;
  Sequence s = tweener.CreateSequence();
  s.Append(Move(*o, 1, 0.5F)).AppendCallback([&] { ++callbacks; }).Append(Move(*o, 4, 0.5F));
  s.OnComplete([&] { ++completions; });
  // Stops inside the first move, before the callback at 0.5 s, so Complete has to run it on the
  // way to the end.
  world.TickFrames(5);
  s.Complete();
  EXPECT_EQ(X(*o), 4.0F);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completions, 1);
  world.TickFrames(60);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ATweenAlreadyInASequenceCannotBeAddedAgain) {
  Object* o = world.CreateObject("o");
  Tween t = Move(*o, 1, 0.5F);
  Sequence first = tweener.CreateSequence();
  Sequence second = tweener.CreateSequence();
  first.Append(t);
  second.Append(t);
  EXPECT_DOUBLE_EQ(first.Duration(), 0.5);
  // The refused tween adds no length to the second sequence, and its place in the first is kept.
  EXPECT_DOUBLE_EQ(second.Duration(), 0.0);
}

}  // namespace
}  // namespace engine
