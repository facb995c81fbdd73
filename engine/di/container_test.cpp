/*
 * Exercises the container through small service types: single bindings, factories, parent
 * containers, dependency cycles, destruction order and installers. The fixture gives each test a
 * fresh container and collects error-level log text in a vector, so a test can check both the
 * exception and the logged message. Several service types resolve their dependencies in
 * constructors that take the container, which is how one Resolve or Create call can build a chain
 * of objects. A static counter in the storage type shows when construction really happens; it
 * outlives a test, so SetUp sets it back to zero.
 */
#include "engine/di/container.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/di/installer.h"

namespace engine {
namespace {

struct IStorage {
  virtual ~IStorage() = default;
  [[nodiscard]] virtual std::string Name() const = 0;
};
struct MemoryStorage : IStorage {
  static inline int made = 0;
  MemoryStorage() { ++made; }
  [[nodiscard]] std::string Name() const override { return "memory"; }
};
struct Profile {
  int coins = 0;
};
// Built from the container: takes its dependencies in the constructor.
struct SaveCommand {
  // Members initialise in declaration order, so storage is resolved before profile. If either is
  // unbound, Resolve throws out of the constructor and no command exists.
  explicit SaveCommand(Container& c) : storage(c.Resolve<IStorage>()), profile(c.Resolve<Profile>()) {}
  IStorage& storage;
  Profile& profile;
};
struct Unbound {};

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryStorage::made = 0;
    log::SetSink([this](log::Level level, std::string_view text) {
      if (level == log::Level::Error) errors.emplace_back(text);
    });
  }
  // The sink captures this fixture, so it has to be replaced before errors is destroyed; a later
  // log line would otherwise write into a dead vector.
  void TearDown() override { log::SetSink({}); }
  Container container;
  std::vector<std::string> errors;
};

TEST_F(ContainerTest, SinglesResolveToTheSameObjectAndLazyOnesAreBuiltOnFirstUse) {
  Profile profile;
  // Binding an lvalue serves that very object, as the address check below shows, so it must
  // outlive its use through the container.
  container.BindSingle<Profile>(profile);
  container.BindSingle<IStorage, MemoryStorage>();
  EXPECT_EQ(&container.Resolve<Profile>(), &profile);
  EXPECT_EQ(MemoryStorage::made, 0) << "lazy: nothing built before it is asked for";
  IStorage& a = container.Resolve<IStorage>();
  IStorage& b = container.Resolve<IStorage>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.Name(), "memory");
  EXPECT_EQ(MemoryStorage::made, 1);

  auto shared = std::make_shared<Profile>();
  container.BindSingle<Profile>(shared);
  EXPECT_EQ(&container.Resolve<Profile>(), shared.get()) << "rebinding replaces";
}

TEST_F(ContainerTest, UnboundTypeIsAClearErrorNamingTheType) {
  EXPECT_EQ(container.TryResolve<Unbound>(), nullptr);
  EXPECT_FALSE(container.HasBinding<Unbound>());
  try {
    container.Resolve<Unbound>();
    FAIL() << "Resolve of an unbound type must throw";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Unbound"), std::string::npos) << e.what();
  }
  EXPECT_THROW(container.Create<Unbound>(), std::runtime_error);
  // Resolve and Create log one error each, while TryResolve and HasBinding log none, which gives
  // exactly 2.
  ASSERT_EQ(errors.size(), 2U);
  EXPECT_NE(errors[0].find("Unbound"), std::string::npos);
}

TEST_F(ContainerTest, FactoriesMakeANewObjectPerCreateFromTheContainer) {
  Profile profile;
  container.BindSingle<Profile>(profile);
  container.BindSingle<IStorage, MemoryStorage>();
  container.BindFactory<SaveCommand>();
  int made = 0;
  container.BindFactory<Profile>([&made] {
    ++made;
    return std::make_unique<Profile>();
  });
  // A factory binding of Profile replaced its single binding.
  EXPECT_THROW(container.Resolve<Profile>(), std::runtime_error);
  EXPECT_NE(errors.back().find("factory"), std::string::npos);
  // SaveCommand resolves Profile in its constructor, so the single binding has to be back before
  // Create; with the factory binding it would throw as above.
  container.Unbind<Profile>();
  container.BindSingle<Profile>(profile);

  std::unique_ptr<SaveCommand> first = container.Create<SaveCommand>();
  std::function<std::unique_ptr<SaveCommand>()> factory = container.GetFactory<SaveCommand>();
  std::unique_ptr<SaveCommand> second = factory();
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(&first->profile, &profile);
  EXPECT_EQ(&first->storage, &second->storage);
  // The counting factory was unbound before anything called Create for Profile, so it never ran.
  EXPECT_EQ(made, 0);
}

TEST_F(ContainerTest, SubContainerAsksItsParentAndMayOverride) {
  Profile global;
  container.BindSingle<Profile>(global);
  container.BindSingle<IStorage, MemoryStorage>();
  Container scene(&container);
  EXPECT_TRUE(scene.HasBinding<Profile>());
  EXPECT_EQ(&scene.Resolve<Profile>(), &global);
  Profile local;
  scene.BindSingle<Profile>(local);
  EXPECT_EQ(&scene.Resolve<Profile>(), &local);
  EXPECT_EQ(&container.Resolve<Profile>(), &global);
  EXPECT_EQ(&scene.Resolve<IStorage>(), &container.Resolve<IStorage>()) << "a parent's lazy single is shared";
}

struct SelfDependent {
  // Asks for the very type whose construction is still running, the shortest possible cycle.
  explicit SelfDependent(Container& c) { c.Resolve<SelfDependent>(); }
};

TEST_F(ContainerTest, CircularDependencyIsReportedInsteadOfOverflowingTheStack) {
  container.BindSingle<SelfDependent>();
  EXPECT_THROW(container.Resolve<SelfDependent>(), std::runtime_error);
  EXPECT_THROW(container.Resolve<SelfDependent>(), std::runtime_error) << "still reported on a second try";
}

struct Tracked {
  explicit Tracked(Container& c) : order(c.Resolve<std::vector<std::string>>()) {}
  // Runs after the derived part is gone, but name is a base member and still holds what the
  // derived constructor stored. The vector behind order must outlive the container.
  ~Tracked() { order.push_back(name); }
  std::vector<std::string>& order;
  std::string name;
};
struct First : Tracked {
  explicit First(Container& c) : Tracked(c) { name = "first"; }
};
struct Second : Tracked {
  explicit Second(Container& c) : Tracked(c) {
    // First is completed inside this constructor, so it counts as created before Second although
    // Second was asked for first.
    c.Resolve<First>();
    name = "second";
  }
};

TEST_F(ContainerTest, OwnedServicesAreDestroyedInReverseCreationOrder) {
  std::vector<std::string> order;
  {
    Container c;
    c.BindSingle<std::vector<std::string>>(order);
    c.BindSingle<First>();
    c.BindSingle<Second>();
    c.Resolve<Second>();  // creates First while building Second
  }
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

struct CoreInstaller : Installer {
  void InstallBindings(Container& c) override {
    c.BindSingle<IStorage, MemoryStorage>();
    c.BindSingle<Profile>();
  }
};

TEST_F(ContainerTest, InstallerBindsAFeaturesServices) {
  CoreInstaller installer;
  container.Install(installer);
  EXPECT_TRUE(container.HasBinding<IStorage>());
  EXPECT_EQ(container.Resolve<Profile>().coins, 0);
}

}  // namespace
}  // namespace engine
