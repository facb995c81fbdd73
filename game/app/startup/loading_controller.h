#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/reactive/subscription.h"
#include "game/app/startup/loading.h"
#include "game/app/startup/loading_screen_controller.h"
#include "game/app/startup/splash_screen_controller.h"
#include "game/app/startup/waiting.h"

namespace engine {
struct StorageUnavailable;
class Button;
class Camera;
class Text;
}  // namespace engine

namespace game {

class RecoverUnreadableProfileCommand;
class User;

/// Runs start-up in the loading scene: the splash, the loading screen, the waiters one
/// after another, then every additive feature loader, a last half-second fill and a
/// half-second hold, after which the loading screen hides and OnLoadCompleteEvent is
/// raised. There is one per application (Instance); it survives scene loads, and a second
/// one (the loading scene entered again) destroys itself at once.
///
/// When the profile cannot be read, start-up still completes, but instead of an empty
/// screen the loading scene shows a message panel with the choice to start a new profile.
/// Nothing is written over the unreadable document until the player chooses that; the
/// choice sets the old text aside, creates a new profile and runs the failed loader again.
///
/// When the store itself could not be opened, nothing can be kept, so start-up does not
/// begin at all: the same panel names the folder and the problem, and its button quits.
class LoadingController : public engine::Component {
  DEFUSE_COMPONENT(LoadingController)
 public:
  static constexpr float kWaitersTarget = 0.45F;
  static constexpr float kLoadersTarget = 0.75F;
  static constexpr float kFinalTarget = 1.0F;
  /// Seconds of the final fill, then of the hold at 100%.
  static constexpr float kFinalFillSeconds = 0.5F;
  static constexpr double kHoldSeconds = 0.5;
  static constexpr int kTargetFrameRate = 60;

  /// The live controller, or null. The same object is bound in the container while it is
  /// the instance, which is how components and the automation reach it.
  static LoadingController* Instance;

  std::vector<engine::Ref<Waiting>> m_waiters;
  std::vector<engine::Ref<Loading>> m_loaders;
  engine::Ref<engine::Camera> m_camera;
  bool m_useCustomSplashScreen = true;
  engine::Ref<SplashScreenController> m_splashScreenController;
  engine::Ref<LoadingScreenController> m_loadingScreenController;
  /// The panel shown when start-up could not read the profile (inactive until then), its
  /// message text and the button that starts a new profile.
  engine::Ref<engine::Object> m_errorPanel;
  engine::Ref<engine::Text> m_errorText;
  engine::Ref<engine::Button> m_newProfileButton;
  std::string m_errorMessage =
      "Your saved progress could not be read.\n"
      "It is still stored exactly as it was.\n"
      "A new profile sets the old data aside;\n"
      "it is never deleted.";
  std::string m_recoveryFailedMessage =
      "Your saved progress could not be read,\n"
      "and it could not be set aside either.\n"
      "Nothing was changed. Please try again.";
  /// {0} is the folder, {1} the problem.
  std::string m_storageUnavailableMessage =
      "Your progress cannot be stored, so the game cannot start.\n"
      "Folder: {0}\n"
      "Problem: {1}\n"
      "Free some space, let the game write to this folder or move the file away, then start again. Nothing "
      "in it was changed.";
  std::string m_quitLabel = "Quit";

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_waiters", &LoadingController::m_waiters)("m_loaders", &LoadingController::m_loaders)(
        "m_camera", &LoadingController::m_camera)("m_useCustomSplashScreen",
                                                  &LoadingController::m_useCustomSplashScreen)(
        "m_splashScreenController", &LoadingController::m_splashScreenController)(
        "m_loadingScreenController", &LoadingController::m_loadingScreenController)(
        "m_errorPanel", &LoadingController::m_errorPanel)("m_errorText", &LoadingController::m_errorText)(
        "m_newProfileButton", &LoadingController::m_newProfileButton)(
        "m_errorMessage", &LoadingController::m_errorMessage)("m_recoveryFailedMessage",
                                                              &LoadingController::m_recoveryFailedMessage)(
        "m_storageUnavailableMessage", &LoadingController::m_storageUnavailableMessage)(
        "m_quitLabel", &LoadingController::m_quitLabel);
  }

  ~LoadingController() override;

  /// True from creation until loading completes.
  bool IsLoading = false;
  /// Raised once, when loading completes.
  engine::Event<> OnLoadCompleteEvent;

  /// Runs the one loader named `loaderName` (whatever its mode). No loader or several of
  /// that name is the caller's error: it is logged and nothing runs (false).
  bool LoadModule(const std::string& loaderName);
  /// Feature scenes stay loaded side by side; there is nothing to undo.
  void UnloadModule(const std::string& loaderName);
  /// Loads the named scene beside the others, unloads the active one and then makes the
  /// named scene active. The loading camera covers the swap.
  void ChangeActiveScene(const std::string& sceneName);
  /// Unloads the active scene first, then loads the named one and makes it active.
  void ChangeLevelScene(const std::string& sceneName);

  /// True while the unreadable-profile message is shown.
  [[nodiscard]] bool HasStartupError() const { return m_errorShown; }
  /// The message shown (empty when there is none).
  [[nodiscard]] std::string StartupErrorMessage() const;
  /// The player's choice on the message panel: set the unreadable profile aside, create a
  /// new one and carry on with start-up. False (nothing done) when no message is shown or
  /// a recovery is already running.
  bool StartNewProfile();

  void Inject(engine::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadRoutine();
  engine::Routine ModuleRoutine();
  engine::Routine ChangeActiveSceneRoutine(std::string sceneName);
  engine::Routine ChangeLevelSceneRoutine(std::string sceneName);
  void ProcessNextWaiter();
  void SetTarget(float target);
  void SetListenerEnabled(bool enabled);
  void SetCameraActive(bool active);
  void OnLoaderCompleted(Loading& loader, bool success);
  void ShowStartupError(const std::string& message);
  void HideStartupError();
  void ShowStorageUnavailable();

  bool m_duplicate = false;
  std::deque<engine::Ref<Waiting>> m_waiterQueue;
  engine::Subscription m_waiterSubscription;
  User* m_user = nullptr;
  engine::StorageUnavailable* m_storageUnavailable = nullptr;
  std::function<std::shared_ptr<RecoverUnreadableProfileCommand>()> m_createRecovery;
  std::shared_ptr<RecoverUnreadableProfileCommand> m_recovery;
  engine::Ref<Loading> m_failedLoader;
  bool m_errorShown = false;
  engine::EventToken m_buttonToken = 0;
};

}  // namespace game
