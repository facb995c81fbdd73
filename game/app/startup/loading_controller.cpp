/*
 * Takes the application from the splash to a finished loading screen and handles a start that
 * cannot go on. Awake settles which controller is the live one, Start either shows the storage
 * message or launches LoadRoutine, and that routine hands over to ProcessNextWaiter, whose
 * callbacks walk the waiter queue before ModuleRoutine runs the loaders and fills the bar. Loader
 * results come back through OnLoaderCompleted, and a profile failure is held in m_failedLoader
 * until the loading screen is gone. The scene objects are held as references that may be empty, so
 * the code checks them before use.
 */
#include "game/app/startup/loading_controller.h"

#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/camera/camera.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/observable.h"
#include "engine/storage/storage_unavailable.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/profile/recover_unreadable_profile_command.h"
#include "game/app/profile/user.h"

namespace game {

DEFUSE_COMPONENT_TYPE(LoadingController)

LoadingController* LoadingController::Instance = nullptr;

LoadingController::~LoadingController() {
  if (Instance == this) Instance = nullptr;
}

void LoadingController::Inject(engine::Container& container) {
  // Start-up runs without a profile too (no stored preferences); only the recovery needs it.
  m_user = container.Optional<User>();
  m_storageUnavailable = container.Optional<engine::StorageUnavailable>();
  // Without this factory m_createRecovery stays empty, and StartNewProfile reports that and
  // returns false.
  if (auto* factory = container.Optional<RecoverUnreadableProfileCommand::Factory>()) {
    m_createRecovery = [factory] { return factory->Create(); };
  }
}

void LoadingController::Awake() {
  engine::Time& time = world().time();
  time.vSync = false;
  time.targetFrameRate = kTargetFrameRate;
  // A second controller marks itself so that Start and OnDestroy return at once, and it neither
  // runs start-up nor touches the loaders.
  if (Instance && Instance != this) {
    m_duplicate = true;
    world().Destroy(&object());
    return;
  }
  Instance = this;
  if (engine::Container* container = world().container()) container->BindComponent<LoadingController>(*this);
  IsLoading = true;
  world().DontDestroyOnLoad(&object());
}

void LoadingController::Start() {
  if (m_duplicate) return;
  if (m_storageUnavailable) {
    ShowStorageUnavailable();
    return;
  }
  if (engine::Button* button = m_newProfileButton.get()) {
    m_buttonToken = button->AddListener([this] { StartNewProfile(); });
  }
  for (const engine::Ref<Loading>& ref : m_loaders) {
    if (Loading* loader = ref.get()) {
      // Subscribed before LoadRoutine can run a loader, so an early failure is heard; the owner
      // key lets OnDestroy remove the handler without a token.
      loader->onRunCompleted.AddUnique(this, [this](Loading& l, bool success) { OnLoaderCompleted(l, success); });
    }
  }
  StartRoutine(LoadRoutine());
}

void LoadingController::OnDestroy() {
  if (m_duplicate) return;
  if (engine::Button* button = m_newProfileButton.get()) button->RemoveListener(m_buttonToken);
  for (const engine::Ref<Loading>& ref : m_loaders) {
    if (Loading* loader = ref.get()) loader->onRunCompleted.RemoveOwner(this);
  }
  m_waiterSubscription.Dispose();
  if (Instance == this) Instance = nullptr;
}

// ---- start-up ---------------------------------------------------------------------------

engine::Routine LoadingController::LoadRoutine() {
  SplashScreenController* splash = m_splashScreenController.get();
  if (m_useCustomSplashScreen && splash) {
    splash->Initialize();
    while (splash->IsShow()) {
      co_await engine::NextFrame{};
      // The splash may be destroyed while the routine is suspended, so the pointer is fetched
      // again after every frame.
      splash = m_splashScreenController.get();
      if (!splash) break;
    }
    if (splash) splash->DeInitialize();
  } else if (splash) {
    splash->object().SetActive(false);
  }
  if (LoadingScreenController* screen = m_loadingScreenController.get()) screen->Initialize();
  co_await engine::NextFrame{};

  SetTarget(kWaitersTarget);
  m_waiterQueue.assign(m_waiters.begin(), m_waiters.end());
  ProcessNextWaiter();
}

void LoadingController::ProcessNextWaiter() {
  // The loop repeats only to skip empty references. A live waiter ends the call with a return, and
  // its first value calls this method again; with no waiters left, control falls through to the
  // loaders.
  while (!m_waiterQueue.empty()) {
    Waiting* waiter = m_waiterQueue.front().get();
    m_waiterQueue.pop_front();
    if (!waiter) continue;  // a waiter that content failed to bind (or that is gone) holds nothing up
    // One waiter at a time: the next one is only asked for its stream once this one is over.
    m_waiterSubscription = waiter->Create().First().ObserveOnMainThread(world()).Subscribe(
        [this](const engine::Unit&) { ProcessNextWaiter(); });
    return;
  }
  m_waiterSubscription.Dispose();
  SetTarget(kLoadersTarget);
  StartRoutine(ModuleRoutine());
}

engine::Routine LoadingController::ModuleRoutine() {
  // The loaders' work goes on by itself; start-up does not wait for their scenes.
  for (const engine::Ref<Loading>& ref : m_loaders) {
    // Passing true lets start-up run the additive loaders alone; a loader may fail right here,
    // while IsLoading still holds its message back.
    if (Loading* loader = ref.get()) loader->Load(true);
  }
  SetListenerEnabled(false);
  co_await engine::NextFrame{};

  SetTarget(kFinalTarget);
  float elapsed = 0.0F;
  // Frame times are summed, so the length does not depend on the frame rate: at 60 frames a second
  // each adds about 0.0167, and some 30 frames pass before 0.5 is reached.
  while (elapsed < kFinalFillSeconds) {
    co_await engine::NextFrame{};
    elapsed += world().time().deltaTime;
  }
  if (LoadingScreenController* screen = m_loadingScreenController.get()) screen->EndProgress();
  co_await engine::WaitSeconds{kHoldSeconds};

  SetListenerEnabled(true);
  SetCameraActive(false);
  if (LoadingScreenController* screen = m_loadingScreenController.get()) screen->DeInitialize();
  // Cleared before the event, so listeners see loading as over, and a loader that fails from now
  // on shows its message directly.
  IsLoading = false;
  engine::log::Info("Loading complete, {0:.3f} s after start", world().time().realtimeSinceStartup);
  OnLoadCompleteEvent.Invoke();
  if (m_failedLoader) ShowStartupError(m_errorMessage);
}

void LoadingController::SetTarget(float target) {
  if (LoadingScreenController* screen = m_loadingScreenController.get()) screen->ChangeProgress(target);
}

void LoadingController::SetListenerEnabled(bool enabled) {
  engine::Camera* camera = m_camera.get();
  if (!camera) return;
  if (auto* listener = camera->GetComponent<engine::AudioListener>()) listener->SetEnabled(enabled);
}

void LoadingController::SetCameraActive(bool active) {
  if (engine::Camera* camera = m_camera.get()) camera->object().SetActive(active);
}

// ---- modules and scenes -----------------------------------------------------------------

bool LoadingController::LoadModule(const std::string& loaderName) {
  Loading* found = nullptr;
  int matches = 0;
  for (const engine::Ref<Loading>& ref : m_loaders) {
    Loading* loader = ref.get();
    if (loader && loader->Name() == loaderName) {
      found = loader;
      ++matches;
    }
  }
  // Names are counted rather than the first match taken: two loaders called "Shop" give 2, and
  // neither runs.
  if (matches != 1) {
    engine::log::Error("LoadModule(\"{0}\"): {1} loaders have that name; exactly one must.", loaderName, matches);
    return false;
  }
  found->Load(false);
  return true;
}

void LoadingController::UnloadModule(const std::string& /*loaderName*/) {}

void LoadingController::ChangeActiveScene(const std::string& sceneName) {
  // The routine takes the name by value, since the caller's string may be gone by the time it
  // resumes.
  StartRoutine(ChangeActiveSceneRoutine(sceneName));
}

void LoadingController::ChangeLevelScene(const std::string& sceneName) {
  StartRoutine(ChangeLevelSceneRoutine(sceneName));
}

// The waits below poll with NextFrame rather than awaiting a WaitUntil temporary: with
// g++ 12 a WaitUntil awaited inside a nested scope of these routines released its captured
// operation twice.
engine::Routine LoadingController::ChangeActiveSceneRoutine(std::string sceneName) {
  SetCameraActive(true);
  engine::World& w = world();
  const engine::Scene* previous = w.activeScene();
  const std::string previousName = previous ? previous->name() : std::string();
  const auto load = w.LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  // Scenes are unloaded by name, so asking for the scene that is already active must not unload
  // that name.
  if (!previousName.empty() && previousName != sceneName) {
    const auto unload = w.UnloadSceneAsync(previousName);
    while (!unload->isDone) co_await engine::NextFrame{};
  }
  while (!load->isDone) co_await engine::NextFrame{};
  if (engine::Scene* scene = w.GetScene(sceneName)) w.SetActiveScene(scene);
  SetCameraActive(false);
}

engine::Routine LoadingController::ChangeLevelSceneRoutine(std::string sceneName) {
  SetCameraActive(true);
  engine::World& w = world();
  if (const engine::Scene* active = w.activeScene()) {
    // The old scene is fully unloaded before the new load is requested, so the two are not loaded
    // side by side, unlike in ChangeActiveSceneRoutine.
    const auto unload = w.UnloadSceneAsync(active->name());
    while (!unload->isDone) co_await engine::NextFrame{};
  }
  const auto load = w.LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  while (!load->isDone) co_await engine::NextFrame{};
  if (engine::Scene* scene = w.GetScene(sceneName)) w.SetActiveScene(scene);
  SetCameraActive(false);
}

// ---- an unreadable profile -----------------------------------------------------------------

void LoadingController::OnLoaderCompleted(Loading& loader, bool success) {
  // Other failures do not open the panel: it offers a new profile, which helps only when the
  // stored one is unreadable.
  if (success || !m_user || !m_user->IsStoredProfileUnreadable()) return;
  m_failedLoader = &loader;
  // While the loading screen runs the message waits for it to finish and hide.
  if (!IsLoading) ShowStartupError(m_errorMessage);
}

std::string LoadingController::StartupErrorMessage() const {
  if (!m_errorShown) return {};
  // The text on the panel comes first, because after a failed recovery it holds
  // m_recoveryFailedMessage instead.
  if (const engine::Text* text = m_errorText.get()) return text->text;
  return m_errorMessage;
}

bool LoadingController::StartNewProfile() {
  if (!m_errorShown || m_recovery) return false;
  DEFUSE_CHECK_OR_RETURN(m_createRecovery, false,
                         "A new profile cannot be started: RecoverUnreadableProfileCommand::Factory is not bound.");
  if (engine::Button* button = m_newProfileButton.get()) button->interactable = false;
  m_recovery = m_createRecovery();
  m_recovery->SubscribeCompleted([this](ICommand&, bool recovered) {
    // Emptying m_recovery allows another attempt after a failure, and the local keeps the command
    // alive while its callback runs.
    const std::shared_ptr<RecoverUnreadableProfileCommand> finished = std::move(m_recovery);
    if (engine::Button* button = m_newProfileButton.get()) button->interactable = true;
    if (!recovered) {
      ShowStartupError(m_recoveryFailedMessage);
      return;
    }
    HideStartupError();
    Loading* loader = m_failedLoader.get();
    // Reset before Run, because Run can fail again and store the loader anew; a later reset would
    // wipe that.
    m_failedLoader.Reset();
    if (loader) loader->Run();
  });
  // Execute may complete at once and the handler then empties m_recovery, so this copy keeps the
  // command alive through the call.
  const std::shared_ptr<RecoverUnreadableProfileCommand> recovery = m_recovery;
  recovery->Execute();
  return true;
}

void LoadingController::ShowStartupError(const std::string& message) {
  m_errorShown = true;
  if (engine::Text* text = m_errorText.get()) text->text = message;
  if (engine::Object* panel = m_errorPanel.get()) panel->SetActive(true);
  engine::log::Warning("Start-up stopped: the stored profile could not be read. Waiting for the player's choice.");
}

void LoadingController::ShowStorageUnavailable() {
  // LoadRoutine never runs on this path, so the splash has to be hidden here.
  if (SplashScreenController* splash = m_splashScreenController.get()) splash->object().SetActive(false);
  if (engine::Button* button = m_newProfileButton.get()) {
    // The new-profile button becomes the quit button; quit is copied into the handler, and an
    // empty one makes the press do nothing.
    m_buttonToken = button->AddListener([quit = m_storageUnavailable->quit] {
      if (quit) quit();
    });
    if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->text = m_quitLabel;
  }
  std::string message;
  try {
    // The format comes from content and is checked at run time: a message with {2} throws
    // format_error, as two arguments are passed, and the folder and reason are then joined by a
    // line break.
    message = fmt::format(fmt::runtime(m_storageUnavailableMessage), m_storageUnavailable->directory,
                          m_storageUnavailable->reason);
  } catch (const fmt::format_error&) {
    // A message from content with a bad placeholder still says what matters.
    message = m_storageUnavailable->directory + "\n" + m_storageUnavailable->reason;
  }
  m_errorShown = true;
  if (engine::Text* text = m_errorText.get()) text->text = message;
  if (engine::Object* panel = m_errorPanel.get()) panel->SetActive(true);
  engine::log::Warning("Start-up stopped: the store in {0} cannot be opened ({1}). Waiting for the player to quit.",
                       m_storageUnavailable->directory, m_storageUnavailable->reason);
}

void LoadingController::HideStartupError() {
  m_errorShown = false;
  if (engine::Object* panel = m_errorPanel.get()) panel->SetActive(false);
}

}  // namespace game
