// Injection through the world: every way an object comes to life gets its services before Awake.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/testing/log_capture.h"

namespace engine {
namespace {

// The service under test; its address, not its value, tells which container served it.
struct InjectedProfile {
  int coins = 0;
};

// Records what injection did: how often it ran, which profile it delivered and whether Awake
// already saw it.
struct NeedsProfile : Component {
  DEFUSE_COMPONENT(NeedsProfile)
 public:
  int bonus = 0;
  InjectedProfile* profile = nullptr;
  int injections = 0;
  // Sampled in Awake, so it also stays false while Awake has not run; the inactive-object test
  // relies on that.
  bool profileInAwake = false;
  template <typename T>
  static void DescribeFields(T& t) {
    // Only bonus is described, and the copy test expects it to carry over. A copy gets its profile
    // and its injection count of 1 from its own Inject call.
    t("bonus", &NeedsProfile::bonus);
  }
  void Inject(Container& c) override {
    profile = &c.Resolve<InjectedProfile>();
    ++injections;
  }
  void Awake() override { profileInAwake = profile != nullptr; }
};
DEFUSE_COMPONENT_TYPE(NeedsProfile)

struct Radio {};

/// Cannot work without a Radio: every hook would use it.
struct NeedsRadio : Component {
  DEFUSE_COMPONENT(NeedsRadio)
 public:
  Radio* radio = nullptr;
  int hooks = 0;
  // Require also takes the component itself. When the service is missing, the test below expects
  // an error naming this component and its place, and the component switched off.
  void Inject(Container& c) override { radio = c.Require<Radio>(*this); }
  void Awake() override { Use(); }
  void OnEnable() override { Use(); }
  void Start() override { Use(); }
  void Update() override { Use(); }
  void OnDestroy() override { Use(); }

 private:
  // Counts before asserting, so even a hook that runs without a radio shows up in hooks. The
  // assertion returns from Use only, not from the calling hook.
  void Use() {
    ++hooks;
    ASSERT_NE(radio, nullptr) << "a hook ran without its required service";
  }
};
DEFUSE_COMPONENT_TYPE(NeedsRadio)

struct CountsFrames : Component {
  DEFUSE_COMPONENT(CountsFrames)
 public:
  int frames = 0;
  void Update() override { ++frames; }
};
DEFUSE_COMPONENT_TYPE(CountsFrames)

class InjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container.BindSingle<InjectedProfile>(profile);
    world.SetContainer(&container);
  }
  // A failed ASSERT leaves this helper only, and the calling test carries on after it.
  static void ExpectInjectedOnceBeforeAwake(const NeedsProfile* c, const InjectedProfile& expected) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->profile, &expected);
    EXPECT_EQ(c->injections, 1);
    EXPECT_TRUE(c->profileInAwake);
  }
  // Declaration order matters: members are destroyed in reverse, so the world goes before the
  // container it points to, and the container before the profile bound in it.
  InjectedProfile profile;
  Container container;
  World world;
};

TEST_F(InjectionTest, CreatedObjectsAreInjectedBeforeAwake) {
  // The object is live, so injection and Awake have both happened by the time AddComponent
  // returns; no frame has to be ticked.
  auto* c = world.CreateObject("view")->AddComponent<NeedsProfile>();
  ExpectInjectedOnceBeforeAwake(c, profile);
}

TEST_F(InjectionTest, InstantiatedCopiesOfLiveObjectsAndTemplatesAreInjected) {
  Object* live = world.CreateObject("live");
  live->AddComponent<NeedsProfile>()->bonus = 3;
  Object* copy = world.Instantiate(*live);
  ExpectInjectedOnceBeforeAwake(copy->GetComponent<NeedsProfile>(), profile);
  EXPECT_EQ(copy->GetComponent<NeedsProfile>()->bonus, 3);
  EXPECT_EQ(live->GetComponent<NeedsProfile>()->injections, 1) << "the original is not injected again";

  Object* prefab = world.CreateDormant("prefab", nullptr, &world.templates());
  Object* part = world.CreateDormant("part", prefab, nullptr);
  part->AddComponent<NeedsProfile>();
  EXPECT_EQ(part->GetComponent<NeedsProfile>()->injections, 0) << "templates never come to life";
  // The component sits on a child of the template, so this checks that injection reaches below the
  // copied root.
  Object* made = world.Instantiate(*prefab);
  ExpectInjectedOnceBeforeAwake(made->Find("part")->GetComponent<NeedsProfile>(), profile);
}

TEST_F(InjectionTest, SceneLoadsInjectFromTheSceneContainerIncludingInactiveObjects) {
  InjectedProfile sceneProfile;
  Container sceneContext(&container);
  // Overrides the profile bound in the parent, so a component served from the wrong container
  // would hold the other address.
  sceneContext.BindSingle<InjectedProfile>(sceneProfile);
  world.SetContainer(&sceneContext);
  world.SetSceneBuilder([](World& w, Scene& scene) {
    Object* root = w.CreateDormant("root", nullptr, &scene);
    root->AddComponent<NeedsProfile>();
    Object* hidden = w.CreateDormant("hidden", root, nullptr);
    // Switched off before the component is added, so there is no active moment in which Awake
    // could run.
    hidden->SetActive(false);
    hidden->AddComponent<NeedsProfile>();
    return true;
  });
  Scene* scene = world.LoadScene("level");
  ASSERT_NE(scene, nullptr);
  Object* root = scene->FindRoot("root");
  ExpectInjectedOnceBeforeAwake(root->GetComponent<NeedsProfile>(), sceneProfile);
  auto* hidden = root->Find("hidden")->GetComponent<NeedsProfile>();
  EXPECT_EQ(hidden->profile, &sceneProfile) << "services arrive at load, before activation";
  EXPECT_FALSE(hidden->profileInAwake);
  root->Find("hidden")->SetActive(true);
  // The count is still 1 here: activation runs Awake but does not inject a second time.
  ExpectInjectedOnceBeforeAwake(hidden, sceneProfile);
}

TEST_F(InjectionTest, AMissingRequiredServiceIsOneErrorAndDisablesOnlyThatComponent) {
  engine::testing::LogCapture errors;
  world.SetSceneBuilder([](World& w, Scene& scene) {
    // The failing component shares its object with two healthy ones, has a healthy parent and a
    // healthy separate root. That shows how far one failure spreads.
    Object* bomb = w.CreateDormant("bomb", nullptr, &scene);
    bomb->AddComponent<CountsFrames>();
    Object* wire = w.CreateDormant("wire", bomb, nullptr);
    wire->AddComponent<NeedsRadio>();
    wire->AddComponent<NeedsProfile>();
    wire->AddComponent<CountsFrames>();
    w.CreateDormant("hud", nullptr, &scene)->AddComponent<CountsFrames>();
    return true;
  });
  Scene* scene = world.LoadScene("level");
  ASSERT_NE(scene, nullptr);
  world.TickFrames(3);

  // A fatal check, because the messages below read lines[0], which needs at least one entry.
  ASSERT_EQ(errors.lines.size(), 1U) << "one error at injection, nothing repeated per frame";
  EXPECT_EQ(errors.Count("NeedsRadio"), 1) << errors.lines[0];
  EXPECT_EQ(errors.Count("Radio, but it is not bound"), 1) << errors.lines[0];
  EXPECT_EQ(errors.Count("bomb/wire"), 1) << "the error says where the component is: " << errors.lines[0];

  Object* wire = scene->FindRoot("bomb")->Find("wire");
  auto* failed = wire->GetComponent<NeedsRadio>();
  EXPECT_TRUE(failed->injectionFailed());
  EXPECT_FALSE(failed->enabled());
  EXPECT_EQ(failed->hooks, 0);
  EXPECT_EQ(wire->GetComponent<NeedsProfile>()->profile, &profile) << "its neighbours are served as usual";
  EXPECT_EQ(wire->GetComponent<CountsFrames>()->frames, 3) << "and keep updating";
  EXPECT_EQ(scene->FindRoot("bomb")->GetComponent<CountsFrames>()->frames, 3);
  EXPECT_EQ(scene->FindRoot("hud")->GetComponent<CountsFrames>()->frames, 3);

  // Enabling, reactivating and ticking would each give a healthy component a reason to run its
  // hooks; here hooks must stay at 0.
  failed->SetEnabled(true);
  wire->SetActive(false);
  wire->SetActive(true);
  world.TickFrames(1);
  EXPECT_EQ(failed->hooks, 0) << "a failed component stays off for good";
  world.Destroy(wire);
  world.TickFrames(1);
  // OnDestroy would use the missing radio as well, so destruction has to pass without a new error.
  // The component may be gone by now, so only the log is read.
  EXPECT_EQ(errors.lines.size(), 1U);
}

TEST_F(InjectionTest, AComponentBindingLastsWhileItsComponentLivesAndLookupsFollowIt) {
  Object* first = world.CreateObject("first");
  auto* a = first->AddComponent<CountsFrames>();
  container.BindComponent<CountsFrames>(*a);
  // The reference follows the binding instead of keeping one address: the same counter later
  // yields b, then null.
  ServiceRef<CountsFrames> counter = container.Lookup<CountsFrames>();
  EXPECT_EQ(counter.get(), a);

  auto* b = world.CreateObject("second")->AddComponent<CountsFrames>();
  container.BindComponent<CountsFrames>(*b);
  EXPECT_EQ(counter.get(), b) << "the latest component bound wins";
  world.Destroy(&b->object());
  world.TickFrames(1);
  // The binding does not fall back to the first component, although that one is still alive.
  EXPECT_EQ(container.TryResolve<CountsFrames>(), nullptr) << "a destroyed component is no longer served";
  EXPECT_FALSE(container.HasBinding<CountsFrames>());
  EXPECT_FALSE(counter);

  // Declared outside the block so that it outlives the container it was looked up from. The
  // profile and the parent container stay alive, so only the end of scope can turn it null.
  ServiceRef<InjectedProfile> scoped;
  {
    Container scope(&container);
    scoped = scope.Lookup<InjectedProfile>();
    EXPECT_EQ(scoped.get(), &profile) << "a scope's lookup asks its parent";
  }
  EXPECT_EQ(scoped.get(), nullptr) << "a reference outliving its container reads null";
}

TEST_F(InjectionTest, WithoutAContainerNothingIsInjected) {
  world.SetContainer(nullptr);
  auto* c = world.CreateObject("plain")->AddComponent<NeedsProfile>();
  EXPECT_EQ(c->injections, 0);
  // The profile pointer was never set, so Awake has nothing to see.
  EXPECT_FALSE(c->profileInAwake);
}

}  // namespace
}  // namespace engine
