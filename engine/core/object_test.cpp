/*
 * Drives a World through frames, scene loads and destruction, and checks what objects, components
 * and references look like afterwards. Recorder writes its lifecycle calls to the shared CallLog
 * and counts its updates, while Passive has no frame hooks; small components defined here call
 * Destroy from inside Awake, Update or OnDestroy. Much of it turns on timing: during a frame,
 * destruction waits for the frame's end, and outside one it is immediate unless the object is
 * still coming to life. The last parts check the random generator and destruction outside a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/test_components.h"
#include "engine/core/world.h"

namespace engine::testing {
DEFUSE_COMPONENT_TYPE(Recorder)
DEFUSE_COMPONENT_TYPE(Passive)

namespace {

class ObjectTest : public ::testing::Test {
 protected:
  // The log is shared between tests, so each one must start with it empty for the exact
  // comparisons to hold.
  void SetUp() override { CallLog().clear(); }
  World world;
};

TEST_F(ObjectTest, LifecycleRunsInFrameOrder) {
  Object* o = world.CreateObject("a");
  auto* r = o->AddComponent<Recorder>();
  // Awake and OnEnable have already run when AddComponent returns; Start waits for the next frame.
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  world.Frame(0.016F);
  // Start is still the last entry after a full frame because Recorder only counts Update and
  // LateUpdate and does not log them.
  EXPECT_EQ(CallLog().back(), "r.Start");
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(r->lateUpdates, 1);

  o->SetActive(false);
  world.Frame(0.016F);
  EXPECT_EQ(r->updates, 1) << "inactive objects get no Update";
  EXPECT_EQ(CallLog().back(), "r.OnDisable");

  o->SetActive(true);
  world.Destroy(o);  // outside a frame: immediate
  // Switching the object back on adds OnEnable alone, with no second Awake or Start. Destroying it
  // while active runs OnDisable before OnDestroy.
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable",
                                                 "r.OnDisable", "r.OnDestroy"}));
}

struct DestroyerInUpdate : Component {
  DEFUSE_COMPONENT(DestroyerInUpdate)
 public:
  Ref<Object> victim;
  bool victimStillThere = false;
  void Update() override {
    // The reference reads null once the victim is gone, so later frames skip the call.
    if (victim) {
      world().Destroy(victim.get());
      victimStillThere = static_cast<bool>(victim);  // must survive until the end of the frame
    }
  }
};

TEST_F(ObjectTest, DestroyTakesEffectAtEndOfFrame) {
  Object* victim = world.CreateObject("victim");
  victim->AddComponent<Recorder>();
  Object* child = world.CreateObject("child", victim);
  Ref<Object> childRef(child);
  auto* d = world.CreateObject("d")->AddComponent<DestroyerInUpdate>();
  d->victim = victim;
  world.Frame(0.016F);
  EXPECT_TRUE(d->victimStillThere);
  EXPECT_FALSE(d->victim) << "the reference reads null after the frame";
  EXPECT_FALSE(childRef) << "children go with their parent";
  // Only the victim carries a Recorder, so this last entry is its own; the child's end is shown by
  // childRef.
  EXPECT_EQ(CallLog().back(), "r.OnDestroy");
}

// Builds a tree whose references point both inside and outside it, since Instantiate must treat
// the two differently. The inactive child and the disabled component check that such state is
// copied as well.
TEST_F(ObjectTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
  Object* outside = world.CreateObject("outside");
  Object* root = world.CreateObject("root");
  Object* child = world.CreateObject("child", root);
  child->transform().SetLocalPosition({1, 2, 3});
  auto* rootRec = root->AddComponent<Recorder>();
  auto* childRec = child->AddComponent<Recorder>();
  rootRec->label = "root";
  rootRec->target = child;
  rootRec->peer = childRec;
  // One list mixes both cases, so each element has to be remapped by itself.
  rootRec->targets = {Ref<Object>(child), Ref<Object>(outside)};
  childRec->target = outside;
  child->SetActive(false);
  auto* passive = root->AddComponent<Passive>();
  passive->value = 4;
  passive->SetEnabled(false);

  Object* copy = world.Instantiate(*root);
  ASSERT_NE(copy->GetComponent<Passive>(), nullptr);
  EXPECT_FALSE(copy->GetComponent<Passive>()->enabled()) << "a disabled component arrives disabled";
  EXPECT_EQ(copy->GetComponent<Passive>()->value, 4);
  auto* copyRec = copy->GetComponent<Recorder>();
  ASSERT_NE(copyRec, nullptr);
  EXPECT_EQ(copyRec->label, "root");
  Object* copyChild = copy->Find("child");
  ASSERT_NE(copyChild, nullptr);
  EXPECT_NE(copyChild, child);
  EXPECT_FALSE(copyChild->activeSelf());
  EXPECT_EQ(copyChild->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(copyRec->target.get(), copyChild) << "reference inside the tree follows the copy";
  EXPECT_EQ(copyRec->peer.get(), copyChild->GetComponent<Recorder>());
  EXPECT_EQ(copyRec->targets[0].get(), copyChild);
  EXPECT_EQ(copyRec->targets[1].get(), outside) << "reference outside the tree is kept";
  EXPECT_EQ(copyChild->GetComponent<Recorder>()->target.get(), outside);
}

TEST_F(ObjectTest, TransformWorldMatrixFollowsParentAndReparenting) {
  Object* parent = world.CreateObject("parent");
  Object* child = world.CreateObject("child", parent);
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  child->transform().SetLocalPosition({0, 0, 1});
  // +Z rotated 90 degrees about Y points along +X.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform().position(), Vec3(11, 0, 0), 1e-4F)));
  // Taken after position() was read, so the parent's move has to raise the version of a child
  // whose world pose was already worked out.
  const uint64_t v = child->transform().version();
  parent->transform().SetLocalPosition({0, 5, 0});
  EXPECT_GT(child->transform().version(), v) << "a parent change dirties the child";
  // The parent keeps its 90 degree turn, so the child's offset is still (1, 0, 0): (0, 5, 0) + (1,
  // 0, 0) = (1, 5, 0).
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform().position(), Vec3(1, 5, 0), 1e-4F)));

  // Without a parent the local position has to become (1, 5, 0) for the world position to stay;
  // keeping the old local (0, 0, 1) would make it jump.
  child->SetParent(nullptr, true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform().position(), Vec3(1, 5, 0), 1e-4F)));
  EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(ObjectTest, FindHelpers) {
  Object* root = world.CreateObject("root");
  Object* a = world.CreateObject("a", root);
  Object* b = world.CreateObject("b", a);
  b->tag = "Bomb";
  b->AddComponent<Passive>();
  // Only a is switched off. b keeps its own flag but counts as inactive through its parent, which
  // is what the searches below test.
  a->SetActive(false);
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(world.Find("root/a/b"), b);
  EXPECT_EQ(root->GetComponentInChildren<Passive>(), nullptr) << "inactive skipped by default";
  EXPECT_EQ(root->GetComponentInChildren<Passive>(true), b->GetComponent<Passive>());
  // The search upwards begins with the object itself, so b finds its own component.
  EXPECT_EQ(b->GetComponentInParent<Passive>(true), b->GetComponent<Passive>());
  EXPECT_EQ(world.FindObjectOfType<Passive>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Passive>(true), b->GetComponent<Passive>());
  a->SetActive(true);
  EXPECT_EQ(world.FindWithTag("Bomb"), b);
  EXPECT_EQ(b->Path(), "root/a/b");
}

// The World counts only components that have a frame hook: Passive leaves the count at 0 and
// Recorder raises it to 1.
TEST_F(ObjectTest, ComponentsWithoutFrameHooksAreNotDispatched) {
  Object* o = world.CreateObject("o");
  o->AddComponent<Passive>();
  EXPECT_EQ(world.updateCount(), 0U);
  o->AddComponent<Recorder>();
  EXPECT_EQ(world.updateCount(), 1U);
}

TEST_F(ObjectTest, ScenesLoadSingleAndAdditiveAndUnloadLater) {
  world.SetSceneBuilder([](World& w, Scene& s) {
    // A builder reports a scene it cannot build by returning false, which reaches the caller as
    // `succeeded` being false.
    if (s.name() == "missing") return false;
    Object* o = w.CreateDormant(s.name() + "_root", nullptr, &s);
    o->AddComponent<Recorder>()->label = s.name();
    return true;
  });
  std::vector<std::string> loaded;
  world.sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });

  Object* kept = world.CreateObject("kept");
  world.DontDestroyOnLoad(kept);
  auto op = world.LoadSceneAsync("a");
  // An asynchronous load does nothing visible until a frame runs, so the flag is checked on both
  // sides of one.
  EXPECT_FALSE(op->isDone);
  world.Frame(0.016F);
  EXPECT_TRUE(op->isDone);
  world.LoadSceneAsync("b", LoadSceneMode::Additive);
  world.Frame(0.016F);
  EXPECT_EQ(loaded, (std::vector<std::string>{"a", "b"}));
  // An additive load leaves the active scene alone; b takes over only once a is unloaded below.
  EXPECT_EQ(world.activeScene()->name(), "a");
  EXPECT_NE(world.Find("b_root"), nullptr);

  auto unload = world.UnloadSceneAsync("a");
  EXPECT_FALSE(unload->isDone);
  world.Frame(0.016F);
  EXPECT_TRUE(unload->isDone);
  EXPECT_EQ(world.Find("a_root"), nullptr);
  EXPECT_EQ(world.activeScene()->name(), "b");

  // No mode is given here, so this also pins single mode as the default.
  world.LoadSceneAsync("c");
  world.Frame(0.016F);
  EXPECT_EQ(world.Find("b_root"), nullptr) << "single mode replaces every scene";
  EXPECT_NE(world.Find("kept"), nullptr) << "kept objects survive";

  auto bad = world.LoadSceneAsync("missing", LoadSceneMode::Additive);
  world.Frame(0.016F);
  // A failed load is finished too: code waiting on isDone does not hang, and must look at
  // `succeeded` to learn the result.
  EXPECT_TRUE(bad->isDone);
  EXPECT_FALSE(bad->succeeded);
}

// Sixty frames of 1/60 s make one second of real time and, at scale 0.5, half a second of scaled
// time. The frame count does not depend on the scale.
TEST_F(ObjectTest, TimeScaleAffectsScaledTimeOnly) {
  world.SetTimeScale(0.5F);
  world.TickFrames(60, 1.0F / 60.0F);
  EXPECT_NEAR(world.time().time, 0.5, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime, 1.0, 1e-6);
  EXPECT_NEAR(world.time().realtimeSinceStartup, 1.0, 1e-6);
  EXPECT_EQ(world.time().frameCount, 60U);
}

}  // namespace
DEFUSE_COMPONENT_TYPE(DestroyerInUpdate)
}  // namespace engine::testing

namespace engine::testing {
namespace {
TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random a(42);
  Random b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
  // Pinned values: the sequence is part of saved and generated content.
  Random c(1234);
  // If these numbers change, the generator no longer gives the same sequence for a seed, and
  // content made from stored seeds changes with it.
  EXPECT_EQ(c.NextUInt(), 1134688154U);
  EXPECT_EQ(c.NextUInt(), 3434832470U);
  EXPECT_EQ(c.NextUInt(), 1049669977U);
  for (int i = 0; i < 1000; ++i) {
    const int v = c.Range(3, 7);
    EXPECT_GE(v, 3);
    // The upper bound is exclusive: Range(3, 7) yields 3 to 6. An empty range, as in Range(5, 5)
    // below, returns its lower bound.
    EXPECT_LT(v, 7);
    const float f = c.Value();
    EXPECT_GE(f, 0.0F);
    EXPECT_LT(f, 1.0F);
  }
  EXPECT_EQ(c.Range(5, 5), 5);
}
}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {
// Asks for its own object's destruction from Awake, while the World is still busy bringing that
// object to life.
struct SelfDestroyer : Component {
  DEFUSE_COMPONENT(SelfDestroyer)
 public:
  void Awake() override { world().Destroy(&object()); }
};

TEST(WorldOutsideAFrameTest, AnObjectDestroyingItselfWhileComingToLifeIsRemovedAfterwards) {
  World world;
  world.SetSceneBuilder([](World& w, Scene& s) {
    // The object that destroys itself comes first and has a child, so b can only come to life if
    // the World carries on past a tree already marked for removal.
    Object* a = w.CreateDormant("a", nullptr, &s);
    a->AddComponent<SelfDestroyer>();
    w.CreateDormant("child", a, &s)->AddComponent<Passive>();
    w.CreateDormant("b", nullptr, &s)->AddComponent<Passive>();
    return true;
  });
  Scene* scene = world.LoadScene("s");  // outside any frame
  ASSERT_NE(scene, nullptr);
  // Still found although marked: outside a frame, an object destroyed during its own activation is
  // kept until the next frame ends.
  ASSERT_NE(world.Find("a"), nullptr);
  EXPECT_TRUE(world.Find("a")->isDestroyed()) << "removed at the end of the next frame";
  ASSERT_NE(world.Find("b"), nullptr);
  EXPECT_TRUE(world.Find("b")->GetComponent<Passive>()->isActiveAndEnabled()) << "the next root still came to life";

  // The same through AddComponent on a live object, outside a frame: the pointer handed
  // back stays valid until then.
  auto* added = world.CreateObject("c")->AddComponent<SelfDestroyer>();
  // Reads through the pointer AddComponent returned, which would be dangling had the object been
  // freed during Awake.
  EXPECT_TRUE(added->object().isDestroyed());
  world.TickFrames(1);
  EXPECT_EQ(world.Find("a"), nullptr);
  EXPECT_EQ(world.Find("c"), nullptr);
}

// A component that puts away parts of its own tree when it goes (a reel clearing its faces).
struct ChildrenDestroyer : Component {
  DEFUSE_COMPONENT(ChildrenDestroyer)
 public:
  void OnDestroy() override {
    // Walking by index reaches every child only as long as Destroy leaves the child list unchanged
    // during the loop.
    for (size_t i = 0; i < object().childCount(); ++i) world().Destroy(object().GetChild(i));
  }
};

TEST(WorldOutsideAFrameTest, AComponentDestroyingItsOwnChildrenWhileItsSceneUnloadsReachesNothingFreed) {
  World world;
  world.SetSceneBuilder([](World& w, Scene& s) {
    // Any other scene is empty but counts as built, so loading "second" does nothing except
    // replace the first.
    if (s.name() != "first") return true;
    Object* root = w.CreateDormant("root", nullptr, &s);
    Object* holder = w.CreateDormant("holder", root, &s);
    holder->AddComponent<ChildrenDestroyer>();
    for (const char* name : {"face0", "face1"}) {
      auto* face = w.CreateDormant(name, holder, &s)->AddComponent<Recorder>();
      // The label is the prefix of the Recorder's log entries, which lets the checks below count
      // each face by name.
      face->label = name;
    }
    // A sibling behind the holder, to show that the unload goes on through the rest of the tree
    // after the holder's OnDestroy.
    w.CreateDormant("after", root, &s)->AddComponent<Recorder>()->label = "after";
    return true;
  });
  ASSERT_NE(world.LoadScene("first"), nullptr);
  // This test has no fixture to empty the shared log, and only entries from the unload should be
  // counted.
  CallLog().clear();
  // Unloading destroys the whole tree at once; the faces the holder destroys are already
  // going and must not be freed while the unload still walks them (the sanitizer build
  // reported a use after free here).
  ASSERT_NE(world.LoadScene("second"), nullptr);
  const auto count = [](const std::string& entry) { return std::count(CallLog().begin(), CallLog().end(), entry); };
  // Exactly one: 0 would mean the face went without its OnDestroy, and 2 that both the holder and
  // the unload had run it.
  EXPECT_EQ(count("face0.OnDestroy"), 1);
  EXPECT_EQ(count("face1.OnDestroy"), 1);
  EXPECT_EQ(count("after.OnDestroy"), 1);
  EXPECT_EQ(world.Find("holder"), nullptr);
}
}  // namespace
DEFUSE_COMPONENT_TYPE(SelfDestroyer)
DEFUSE_COMPONENT_TYPE(ChildrenDestroyer)
}  // namespace engine::testing
