// Injection through the world: every way an object comes to life gets its services before Awake.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/di/container.h"

namespace engine {
namespace {

struct Profile {
  int coins = 0;
};

struct NeedsProfile : Component {
  DEFUSE_COMPONENT(NeedsProfile)
 public:
  int bonus = 0;
  Profile* profile = nullptr;
  int injections = 0;
  bool profileInAwake = false;
  template <typename T>
  static void DescribeFields(T& t) {
    t("bonus", &NeedsProfile::bonus);
  }
  void Inject(Container& c) override {
    profile = &c.Resolve<Profile>();
    ++injections;
  }
  void Awake() override { profileInAwake = profile != nullptr; }
};
DEFUSE_COMPONENT_TYPE(NeedsProfile)

class InjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container.BindSingle<Profile>(profile);
    world.SetContainer(&container);
  }
  static void ExpectInjectedOnceBeforeAwake(const NeedsProfile* c, const Profile& expected) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->profile, &expected);
    EXPECT_EQ(c->injections, 1);
    EXPECT_TRUE(c->profileInAwake);
  }
  Profile profile;
  Container container;
  World world;
};

TEST_F(InjectionTest, CreatedObjectsAreInjectedBeforeAwake) {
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
  Object* made = world.Instantiate(*prefab);
  ExpectInjectedOnceBeforeAwake(made->Find("part")->GetComponent<NeedsProfile>(), profile);
}

TEST_F(InjectionTest, SceneLoadsInjectFromTheSceneContainerIncludingInactiveObjects) {
  Profile sceneProfile;
  Container sceneContext(&container);
  sceneContext.BindSingle<Profile>(sceneProfile);
  world.SetContainer(&sceneContext);
  world.SetSceneBuilder([](World& w, Scene& scene) {
    Object* root = w.CreateDormant("root", nullptr, &scene);
    root->AddComponent<NeedsProfile>();
    Object* hidden = w.CreateDormant("hidden", root, nullptr);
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
  ExpectInjectedOnceBeforeAwake(hidden, sceneProfile);
}

TEST_F(InjectionTest, WithoutAContainerNothingIsInjected) {
  world.SetContainer(nullptr);
  auto* c = world.CreateObject("plain")->AddComponent<NeedsProfile>();
  EXPECT_EQ(c->injections, 0);
  EXPECT_FALSE(c->profileInAwake);
}

}  // namespace
}  // namespace engine
