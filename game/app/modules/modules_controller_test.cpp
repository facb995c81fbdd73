/*
 * Checks how named modules are registered, looked up, shown and hidden through a
 * ModulesController, and how a ModuleRegistrar adds its module and later takes it away. The
 * fixture joins controller, container and world; tests build scene parts, wrap them in a
 * ModuleInstance or hand them to a registrar, then compare object states and the recorded order of
 * events. Listeners are attached before the step that raises their events. Where a failed lookup
 * or set-up is expected, error messages are captured through a temporary log sink.
 */
#include "game/app/modules/modules_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/modules/module_instance.h"
#include "game/app/modules/module_registrar.h"

namespace game {
namespace {

// Collects error-level log messages for as long as it is in scope. The sink holds a pointer to
// this object, so copying is ruled out: a copy would not be the one that receives lines, and its
// destructor would take the sink away early.
class ErrorLines {
 public:
  ErrorLines() {
    engine::log::SetSink([this](engine::log::Level level, std::string_view message) {
      if (level == engine::log::Level::Error) lines.emplace_back(message);
    });
  }
  // Setting an empty sink drops the lambda, which would otherwise keep pointing at a destroyed
  // object.
  ~ErrorLines() { engine::log::SetSink({}); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;
  std::vector<std::string> lines;
};

/// A feature scene's parts: a camera, an environment and a UI root.
struct FeatureParts {
  engine::Camera* camera = nullptr;
  engine::Object* environment = nullptr;
  engine::Object* ui = nullptr;
};

class ModulesTest : public ::testing::Test {
 protected:
  // The world gets its container before any object is created, so a registrar brought to life
  // later can be injected with the controller.
  ModulesTest() {
    container.BindSingle<ModulesController>(controller);
    world.SetContainer(&container);
  }

  // The prefix keeps object names distinct: "core" yields "coreCamera", "coreEnvironment" and
  // "coreUI". Without a UI root, `ui` stays null.
  FeatureParts MakeParts(const std::string& prefix, bool withUi = true) {
    FeatureParts p;
    p.camera = world.CreateObject(prefix + "Camera")->AddComponent<engine::Camera>();
    p.environment = world.CreateObject(prefix + "Environment");
    if (withUi) p.ui = world.CreateObject(prefix + "UI");
    return p;
  }

  std::shared_ptr<ModuleInstance> MakeModule(const std::string& name, const FeatureParts& p) {
    return std::make_shared<ModuleInstance>(name, p.camera, p.environment, p.ui);
  }

  /// A registrar built dormant so that a test can listen before it registers, brought to
  /// life (and so injected) by `Register`.
  ModuleRegistrar* MakeRegistrar(const std::string& name, const FeatureParts& p, bool hideOnLoad) {
    // The fields below are filled in while the object is dormant, because registration uses them
    // as soon as the object comes to life.
    engine::Object* o = world.CreateDormant(name + "Registrar", nullptr, nullptr);
    auto* r = o->AddComponent<ModuleRegistrar>();
    r->m_name = name;
    r->m_camera = p.camera;
    r->m_environment = p.environment;
    r->m_ui = p.ui;
    r->m_hideOnLoad = hideOnLoad;
    return r;
  }
  void Register(ModuleRegistrar* r) { world.BringToLife(r->object()); }

  // The container outlives the world: registrars remove their modules when destroyed.
  ModulesController controller;
  engine::Container container;
  engine::World world;
};

TEST_F(ModulesTest, ShowAndHideDriveEveryPartAndForwardTheEvents) {
  FeatureParts parts = MakeParts("core");
  auto module = MakeModule("Core", parts);
  std::vector<std::string> heard;
  controller.ModuleAddEvent.Add([&](ModuleInstance& m) { heard.push_back("add " + m.Name()); });
  controller.OnModuleShowEvent.Add([&](ModuleInstance& m) { heard.push_back("show " + m.Name()); });
  controller.OnModuleHideEvent.Add([&](ModuleInstance& m) { heard.push_back("hide " + m.Name()); });
  controller.AddModule(module);

  EXPECT_TRUE(controller.HideModule("Core"));
  EXPECT_FALSE(module->IsShowed());
  EXPECT_FALSE(parts.camera->enabled());
  EXPECT_FALSE(parts.environment->activeSelf());
  EXPECT_FALSE(parts.ui->activeSelf());

  EXPECT_TRUE(controller.ShowModule("Core"));
  EXPECT_TRUE(module->IsShowed());
  EXPECT_TRUE(parts.camera->enabled());
  EXPECT_TRUE(parts.environment->activeSelf());
  EXPECT_TRUE(parts.ui->activeSelf());

  EXPECT_TRUE(controller.HideEnvironmentModule("Core"));
  EXPECT_FALSE(parts.environment->activeSelf());
  EXPECT_TRUE(module->IsShowed()) << "the environment alone does not change the shown state";

  // Hiding the environment raised neither the show nor the hide event, so the list ends at three
  // entries.
  EXPECT_EQ(heard, (std::vector<std::string>{"add Core", "hide Core", "show Core"}));

  // Once removed, the module's own events no longer reach the registry.
  controller.RemoveModule(*module);
  // The test still holds the module through its shared pointer, so it can be hidden after its
  // removal. A fourth entry would mean that the controller was still listening.
  module->Hide();
  EXPECT_EQ(heard.size(), 3U);
  EXPECT_EQ(controller.GetModule("Core"), nullptr);
}

// A lookup by name yields the module added first; a second one with the same name is kept, but the
// by-name calls do not reach it.
TEST_F(ModulesTest, TwoModulesWithOneNameOnlyTheFirstIsActedOn) {
  FeatureParts a = MakeParts("a");
  FeatureParts b = MakeParts("b");
  auto first = MakeModule("Workshop", a);
  auto second = MakeModule("Workshop", b);
  controller.AddModule(first);
  controller.AddModule(second);

  EXPECT_EQ(controller.GetModule("Workshop"), first.get());
  controller.HideModule("Workshop");
  controller.HideUIModule("Workshop");
  EXPECT_FALSE(a.environment->activeSelf());
  EXPECT_FALSE(a.ui->activeSelf());
  EXPECT_TRUE(b.environment->activeSelf());
  EXPECT_TRUE(b.ui->activeSelf());
  EXPECT_TRUE(b.camera->enabled());

  // HideAllModules is the one operation that reaches every module.
  controller.HideAllModules();
  // The first module is already hidden at this point, so the second one's environment is what
  // shows the difference.
  EXPECT_FALSE(b.environment->activeSelf());
}

TEST_F(ModulesTest, AModuleWithoutUiRootIgnoresUiOperations) {
  FeatureParts parts = MakeParts("album", /*withUi=*/false);
  auto module = MakeModule("Album", parts);
  int uiEvents = 0;
  module->OnModuleShowUIEvent.Add([&] { ++uiEvents; });
  module->OnModuleHideUIEvent.Add([&] { ++uiEvents; });
  controller.AddModule(module);

  // True means that a module with this name was found, not that a UI was changed.
  EXPECT_TRUE(controller.ShowUIModule("Album"));
  EXPECT_TRUE(controller.HideUIModule("Album"));
  EXPECT_EQ(uiEvents, 0);

  // With a UI root the same calls toggle it and raise the events.
  FeatureParts withUi = MakeParts("reward");
  auto reward = MakeModule("PeriodicReward", withUi);
  reward->OnModuleHideUIEvent.Add([&] { ++uiEvents; });
  controller.AddModule(reward);
  // The counter is still 0 after the two calls on the module without a UI, and this call takes it
  // to 1 through the hide listener.
  controller.HideUIModule("PeriodicReward");
  EXPECT_FALSE(withUi.ui->activeSelf());
  EXPECT_EQ(uiEvents, 1);
}

TEST_F(ModulesTest, UnknownNamesReportNotFoundAndChangeNothing) {
  ErrorLines errors;
  FeatureParts parts = MakeParts("core");
  controller.AddModule(MakeModule("Core", parts));
  using Op = bool (ModulesController::*)(std::string_view);
  // The six operations share one signature, so a table of member pointers runs them against the
  // same unknown name. Each must return false and log one line, which gives six lines in total.
  const Op ops[] = {&ModulesController::ShowModule,
                    &ModulesController::HideModule,
                    &ModulesController::ShowUIModule,
                    &ModulesController::HideUIModule,
                    &ModulesController::ShowEnvironmentModule,
                    &ModulesController::HideEnvironmentModule};
  for (Op op : ops) EXPECT_FALSE((controller.*op)("Ghost"));
  ASSERT_EQ(errors.lines.size(), std::size(ops));
  for (const auto& line : errors.lines) EXPECT_EQ(line, "Ghost not found");
  EXPECT_TRUE(parts.environment->activeSelf());
  EXPECT_EQ(controller.GetModule("Ghost"), nullptr);
  EXPECT_EQ(errors.lines.size(), std::size(ops)) << "GetModule of an unknown name is a question, not an error";
}

class CustomModule : public ModuleInstance {
 public:
  using ModuleInstance::ModuleInstance;
};

// Three outcomes are told apart: a matching class gives the module itself, an unknown name gives
// null silently, and a known name of another class gives null plus one error.
TEST_F(ModulesTest, TypedLookupCastsOrReportsTheWrongClass) {
  ErrorLines errors;
  FeatureParts parts = MakeParts("w");
  auto custom = std::make_shared<CustomModule>("Workshop", parts.camera, parts.environment, parts.ui);
  controller.AddModule(custom);
  controller.AddModule(MakeModule("Core", parts));
  EXPECT_EQ(controller.GetModule<CustomModule>("Workshop"), custom.get());
  EXPECT_EQ(controller.GetModule<CustomModule>("Missing"), nullptr);
  // Checked before the wrong-class lookup, so that the single error counted at the end can come
  // from that lookup alone.
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_EQ(controller.GetModule<CustomModule>("Core"), nullptr);
  EXPECT_EQ(errors.lines.size(), 1U);
}

TEST_F(ModulesTest, TextFormNamesEachPartOrNull) {
  FeatureParts parts = MakeParts("core");
  // A camera is printed under the name of the object that carries it.
  EXPECT_EQ(MakeModule("Core", parts)->ToString(),
            "[ModuleInstance Name='Core' Camera='coreCamera' Environment='coreEnvironment' UI='coreUI']");
  EXPECT_EQ(ModuleInstance("Album", nullptr, nullptr, nullptr).ToString(),
            "[ModuleInstance Name='Album' Camera='null' Environment='null' UI='null']");
}

TEST_F(ModulesTest, RegistrarHidingOnLoadHidesTheModuleAndRaisesItsEvents) {
  FeatureParts parts = MakeParts("ws");
  ModuleRegistrar* r = MakeRegistrar("Workshop", parts, /*hideOnLoad=*/true);
  std::vector<std::string> heard;
  r->OnModuleShowEvent.Add([&] { heard.emplace_back("show"); });
  r->OnModuleHideEvent.Add([&] { heard.emplace_back("hide"); });
  r->OnModuleInitedEvent.Add([&] { heard.emplace_back("inited"); });
  // Registration happens inside this call, so listeners added after it would miss both the hide
  // and the inited event.
  Register(r);

  ASSERT_NE(r->GetModuleInstance(), nullptr);
  EXPECT_EQ(controller.GetModule("Workshop"), r->GetModuleInstance());
  EXPECT_FALSE(parts.environment->activeSelf());
  EXPECT_FALSE(parts.camera->enabled());
  EXPECT_EQ(heard, (std::vector<std::string>{"hide", "inited"}));

  // Later switches reach the registrar's listeners too.
  controller.ShowModule("Workshop");
  EXPECT_EQ(heard.back(), "show");
}

TEST_F(ModulesTest, RegistrarShownOnLoadRaisesItsShowEventWithoutShowing) {
  FeatureParts parts = MakeParts("core");
  parts.environment->SetActive(false);  // the scene's own state must be left alone
  ModuleRegistrar* r = MakeRegistrar("Core", parts, /*hideOnLoad=*/false);
  std::vector<std::string> heard;
  r->OnModuleShowEvent.Add([&] { heard.emplace_back("show"); });
  r->OnModuleInitedEvent.Add([&] { heard.emplace_back("inited"); });
  // Counts the controller's show event apart from the registrar's own, since the two are expected
  // to differ here: the registrar raises its event once and the controller's stays at 0.
  int registryShows = 0;
  controller.OnModuleShowEvent.Add([&](ModuleInstance&) { ++registryShows; });
  Register(r);

  EXPECT_EQ(heard, (std::vector<std::string>{"show", "inited"}));
  EXPECT_EQ(registryShows, 0) << "the module's Show was not called";
  EXPECT_FALSE(r->GetModuleInstance()->IsShowed());
  EXPECT_FALSE(parts.environment->activeSelf());
}

TEST_F(ModulesTest, DestroyedRegistrarRemovesItsModule) {
  FeatureParts parts = MakeParts("core");
  ModuleRegistrar* r = MakeRegistrar("Core", parts, false);
  Register(r);
  std::string removed;
  // The name is copied during the event, so nothing refers to the module once the registrar is
  // gone.
  controller.ModuleRemoveEvent.Add([&](ModuleInstance& m) { removed = m.Name(); });
  world.Destroy(&r->object());
  // One frame is run before checking, so the test also holds when destruction is deferred to the
  // frame.
  world.TickFrames(1);
  EXPECT_EQ(removed, "Core");
  EXPECT_EQ(controller.GetModule("Core"), nullptr);
  EXPECT_TRUE(controller.Modules().empty());
}

TEST_F(ModulesTest, RegistrarWithoutRegistryLogsAndStaysIdle) {
  ErrorLines errors;
  engine::Container empty;
  // A separate world is needed because the fixture's container has a controller bound. It is
  // declared after its own container and is therefore destroyed first.
  engine::World bare;
  bare.SetContainer(&empty);
  engine::Object* o = bare.CreateDormant("r", nullptr, nullptr);
  auto* r = o->AddComponent<ModuleRegistrar>();
  r->m_name = "Core";
  bare.BringToLife(*o);
  EXPECT_EQ(r->GetModuleInstance(), nullptr);
  EXPECT_EQ(errors.lines.size(), 1U);
}

}  // namespace
}  // namespace game
