#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/box_collider.h"
#include "game/modules/base/i_content_check.h"
#include "game/modules/base/module_class.h"
#include "game/modules/keys/key_focus_settings.h"
#include "game/modules/keys/moving_key_object.h"
#include "game/modules/keys/rod.h"

namespace game {

class BombInfo;

/// A pin-tumbler lock (kind MovingKey): a key with a toothed profile slides sideways under a
/// row of spring pins (rods), each resting on the tooth under it. The lock opens when every
/// rod's mark stands at the same height.
///
/// A tap on the module (hand in use) brings the bomb into the close-up pose nearest to how
/// it is turned now; the bomb cannot be turned meanwhile and the cover over the lock fades
/// out. In the close-up the key is dragged sideways (MovingKeyObject), which holds all
/// input, so the countdown stands still while the key is held. While the pointer is held
/// the rods follow the key, and once their marks are level (within `m_successTreshold`)
/// they turn green and the bomb goes back before the completion is told. A press beside
/// the bomb (nothing of the "Bomb" layer under it) leaves the close-up. Time over, the
/// explosion and deactivation drop the close-up at once, so that nothing resumes zoomed in
/// and locked.
///
/// The key's teeth carry the tag "MovingKey" and colliders; the lock's housing, the key and
/// everything else that should keep the close-up open when pressed sit on the "Bomb" layer.
class MovingKeyScript : public ModuleClass, public IContentCheck {
  DEFUSE_COMPONENT(MovingKeyScript)

 public:
  static constexpr const char* KEY_TAG = Rod::KEY_TAG;
  /// How far a press in the close-up looks for the bomb before it counts as beside it.
  static constexpr float kBombPressDistance = 100.0F;

  // ---- scene data -------------------------------------------------------------------------
  engine::Ref<MovingKeyObject> m_key;
  std::vector<Rod> m_rods;
  /// Seconds to enter and to leave the close-up.
  float m_applyFocusTime = 0.5F;
  /// Candidate close-up poses; at least one is needed.
  std::vector<KeyFocusSettings> m_focusSettings;
  /// The largest height spread of the marks that opens the lock (module-local units).
  float m_successTreshold = 0.05F;
  engine::Color m_indicatorDefaultColor = engine::Color::White();
  engine::Color m_indicatorSuccessColor{0.0F, 1.0F, 0.0F, 1.0F};
  /// Tappable while the close-up is off (the module's own collider when not set).
  engine::Ref<engine::BoxCollider> m_rootCollider;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("m_key", &MovingKeyScript::m_key)("m_rods", &MovingKeyScript::m_rods)(
        "m_applyFocusTime", &MovingKeyScript::m_applyFocusTime)("m_focusSettings", &MovingKeyScript::m_focusSettings)(
        "m_successTreshold", &MovingKeyScript::m_successTreshold)("m_indicatorDefaultColor",
                                                                  &MovingKeyScript::m_indicatorDefaultColor)(
        "m_indicatorSuccessColor", &MovingKeyScript::m_indicatorSuccessColor)("m_rootCollider",
                                                                              &MovingKeyScript::m_rootCollider);
  }

  MovingKeyScript() { moduleType = ModuleType::MovingKey; }

  // ---- engine hooks ----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  /// The base hook (taps reach Interact), then the close-up's pointer handling.
  void Update() override;

  // ---- module operations -------------------------------------------------------------------------
  void CreateInteractionArray();
  void Interact(engine::Object& hit) override;
  void DeactivateModule() override;
  /// The level ended under the module: a held key is let go and the close-up dropped.
  void DropCloseUp() override;
  /// Tap the module; wait while the bomb moves; in the close-up slide the key from its grip
  /// towards the far end of its slide and back, watching the marks (the view's "rods"),
  /// keeping it held once they are level.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "closeUp"; in the close-up "grab" (the grip's screen point), "slideEnds" (the screen
  /// points of the slide root at either end of its slide) and "slideAt" (where it is now);
  /// "rods": each mark's screen height "y" and colour "color" (hex).
  [[nodiscard]] engine::Json GetVisibleState() const override;
  /// Drops the close-up at once.
  void ResetFocus();

  // ---- state ---------------------------------------------------------------------------------------
  [[nodiscard]] bool focused() const { return m_focused; }
  [[nodiscard]] bool focusIsChangingNow() const { return m_focusIsChangingNow; }
  /// Index into `m_focusSettings` of the pose closest in angle to `bombRotation` (the
  /// earlier one on equal angles), or -1 when there is none.
  [[nodiscard]] int ClosestFocusIndex(engine::Quat bombRotation) const;
  /// Each rod's mark height in the module's frame.
  [[nodiscard]] std::vector<float> IndicatorHeights() const;
  /// Whether the marks are level now.
  [[nodiscard]] bool MarksLevel() const;

  /// What the content checks read (without physics): for slide positions across the whole
  /// slide, in steps of at most `step`, whether every rod stands on the key and whether the
  /// marks are level there; and whether they are level where the key starts.
  struct Survey {
    /// The first slide x at which a rod has no tooth under it, per rod (none: always on).
    std::vector<std::optional<float>> rodOffKeyAt;
    /// Slide x of the first level position, if any.
    std::optional<float> levelAt;
    bool levelAtStart = false;
  };
  [[nodiscard]] Survey SurveySlide(float step = 0.002F);
  /// The problems content must not have, one sentence each (see docs/modules.md).
  /// No close-up pose, no key or rods, a slide that lets a rod off the key, marks level
  /// where the key starts, or no position where they are level.
  [[nodiscard]] std::vector<std::string> ContentProblems() override;

 private:
  engine::Routine FocusTransition(KeyFocusSettings settings, bool entering, bool completing);
  void StartFocusTransition(const KeyFocusSettings& settings, bool entering, bool completing);
  void SetCoverAlpha(const KeyFocusSettings& settings, float alpha);
  void SetCoverShown(const KeyFocusSettings& settings, bool shown);
  void EnableRootCollider(bool enabled);
  [[nodiscard]] bool PressIsBesideBomb(engine::Vec2 pointer) const;
  /// The nearest point of a tooth straight below rod `rod`'s pin, found from the teeth's
  /// boxes (no physics).
  [[nodiscard]] std::optional<engine::Vec3> ToothUnder(const Rod& rod) const;
  void InitRods();

  bool m_focused = false;
  engine::Ref<BombInfo> m_parent;
  std::optional<KeyFocusSettings> m_currentFocusSettings;
  bool m_focusIsChangingNow = false;
  bool m_transitionEntering = false;
  bool m_isFirstFocus = true;
};

}  // namespace game
