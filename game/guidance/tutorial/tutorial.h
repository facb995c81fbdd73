#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/di/container.h"
#include "game/guidance/tutorial/tutor_step.h"
#include "game/levels/controller/i_tutorial_step.h"

namespace engine {
class Button;
class Image;
class PlayerPrefs;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ITutorialHost;
class LocalizationTable;
class ModuleClass;

/// One step of the guided first steps. The step dims the screen, shows a short text and a
/// hand on a target (a UI rectangle, a scene object or a bomb module) and waits for a tap on
/// its button laid over the target. The highest finished step is stored under "tutorial"; a
/// step that is not above it removes itself when it is created, so a profile sees every step
/// once.
///
/// On the first level (step 1) the step shows the objective with the first instruction card
/// punched, then points at the wire; the wire itself ignores taps then, and the step's
/// button cuts it for the player. The removable-part step (step 2) is started by the level
/// on the third level's second bomb and points at the bomb's one removable part; its button
/// pulls it for the player.
class Tutorial : public engine::Component, public ITutorialStep {
  DEFUSE_COMPONENT(Tutorial)

 public:
  /// What the step's button does when tapped (scene data): cut the module pointed at
  /// ("demine"), pull the removable part and finish ("demineButton"), fade out and finish
  /// ("hide"), or just finish ("off").
  static constexpr const char* kDemine = "demine";
  static constexpr const char* kDemineButton = "demineButton";
  static constexpr const char* kHide = "hide";
  static constexpr const char* kOff = "off";

  static constexpr const char* kIsActiveKey = "is_tutorial_active";
  static constexpr const char* kObjectiveText = "Here s your objective.";
  static constexpr const char* kWireText = "Tap the wire to defuse it!";

  // ---- scene data ----
  int m_currentStep = 0;
  engine::Color m_colorBackground{0.0F, 0.0F, 0.0F, 0.6F};
  engine::Color m_colorText = engine::Color::White();
  float m_delayStartShowBackground = 1.0F;
  float m_delayShowBackground = 2.0F;
  float m_delayHideBackground = 2.0F;
  engine::Ref<engine::RectTransform> m_target;
  engine::Ref<engine::Object> m_target3D;
  /// The pointer frame (hand, text, button), moved onto the target.
  engine::Ref<engine::Object> m_tutorialObj;
  engine::Ref<engine::Object> m_tutorialHand;
  engine::Ref<engine::Button> m_buttonTutorial;
  engine::Ref<engine::Image> m_backgroung;
  engine::Ref<engine::Text> m_tutorialText;
  std::string m_buttonAction = kHide;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_currentStep", &Tutorial::m_currentStep)("m_colorBackground", &Tutorial::m_colorBackground)(
        "m_colorText", &Tutorial::m_colorText)("m_delayStartShowBackground", &Tutorial::m_delayStartShowBackground)(
        "m_delayShowBackground", &Tutorial::m_delayShowBackground)(
        "m_delayHideBackground", &Tutorial::m_delayHideBackground)("m_target", &Tutorial::m_target)(
        "m_target3D", &Tutorial::m_target3D)("m_tutorialObj", &Tutorial::m_tutorialObj)(
        "m_tutorialHand", &Tutorial::m_tutorialHand)("m_buttonTutorial", &Tutorial::m_buttonTutorial)(
        "m_backgroung", &Tutorial::m_backgroung)("m_tutorialText", &Tutorial::m_tutorialText)(
        "m_buttonAction", &Tutorial::m_buttonAction);
  }

  /// The stored "tutorial" within 0 … 5 (a value outside is kept aside as unreadable and
  /// reported); 0 without stored preferences.
  [[nodiscard]] static int StoredTutorialStep(engine::PlayerPrefs* prefs);
  static void SetStoredTutorialStep(engine::PlayerPrefs* prefs, int value);
  /// Skips the steps a returning player is past: step 1 once a level has been won, step 3
  /// past the second workshop level.
  static void CheckTutorial(engine::PlayerPrefs* prefs, int currentLevelIndex, int stepIndex);

  void Inject(engine::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Removes this step for good once the stored step has reached it.
  void CheckLifeTimeStep();
  void ShowTutorial(ETutorTypeTarget typeTarget, const std::string& text);
  void HideTutorial();
  void HideTutorialForce();
  void OffTutorialObj(bool isStoreStep);
  void OnDemineClick();
  void OnDemineClickButton();
  void StartStepSecond() override;
  void AnalyticsTutorialHide();

  // ---- what a player sees (automation) ----
  /// The text on screen ("" when the pointer frame is hidden).
  [[nodiscard]] std::string ShownText() const;
  /// The scene path of what the step points at: the punched card while the objective shows,
  /// then the hand's target ("" for none).
  [[nodiscard]] std::string TargetPath() const;
  [[nodiscard]] bool IsShowing() const;
  [[nodiscard]] bool IsButtonLive() const;
  [[nodiscard]] const engine::Button* Button() const { return m_buttonTutorial.get(); }

 private:
  engine::Routine StepOne();
  engine::Routine StepSecond();
  /// One swing of the scale out by `punch` and back over `seconds`.
  engine::Routine PunchScale(engine::Ref<engine::Object> target, engine::Vec3 punch, float seconds);
  engine::Routine StartTutorial(float time, ETutorTypeTarget typeTarget, std::string text, bool isSendEvent,
                                bool isOnHand);
  engine::Routine FinishTutorial(float time, bool isStoreStep);
  void PlacePointer(ETutorTypeTarget typeTarget);
  void PlaceAtWorld(engine::Vec3 world);
  void OnButton();
  void SetActive(bool active);
  void SendEvent(const char* name);
  [[nodiscard]] std::string Localised(const std::string& key) const;
  [[nodiscard]] ModuleClass* RemovablePartToSolve() const;

  engine::PlayerPrefs* m_prefs = nullptr;
  LocalizationTable* m_localization = nullptr;
  engine::ServiceRef<ITutorialHost> m_host;
  ModuleClass* m_targetModule = nullptr;
  engine::Ref<engine::Object> m_targetModuleObject;
  engine::Ref<engine::Object> m_punchedCard;
  ETutorTypeTarget m_typeTarget = ETutorTypeTarget::none;
  std::string m_shownText;
  bool m_ActiveHint = false;
  bool m_removed = false;
  engine::EventToken m_buttonToken = 0;
};

}  // namespace game
