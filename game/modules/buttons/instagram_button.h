#pragma once

#include "engine/core/object.h"
#include "game/modules/base/module_class.h"

namespace engine {
class Container;
class PlayerPrefs;
}  // namespace engine

namespace game {

class UIManager;

/// The social button (kind InstagramButton): a tap opens the social-follow panel and the
/// module completes when the panel closes, whichever way the player answers. While the
/// panel is open the button holds all input, which stops the countdown and the bomb.
///
/// The input is held only once the panel is really open; when no panel can be shown the
/// button completes at once instead of freezing the bomb. Every opening counts in the
/// stored "instagram_view_count".
class InstagramButton : public ModuleClass {
  DEFUSE_COMPONENT(InstagramButton)

 public:
  static constexpr const char* kPanelId = "FollowInstagramPanel";
  static constexpr const char* kViewCountKey = "instagram_view_count";

  engine::Ref<engine::Object> m_activeState;
  engine::Ref<engine::Object> m_inactiveState;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("m_activeState", &InstagramButton::m_activeState)("m_inactiveState", &InstagramButton::m_inactiveState);
  }

  void Inject(engine::Container& container) override;
  void Awake() override;
  void OnDestroy() override;
  void Interact(engine::Object& hit) override;

  /// The panel's answer: follow or close. Both complete the module.
  void CloseInstagramPanel(bool isFollow);

  /// Services, for buttons set up by hand (tests, tools); injection sets them otherwise.
  void SetServices(UIManager* uiManager, engine::PlayerPrefs* prefs) {
    m_uiManager = uiManager;
    m_prefs = prefs;
  }
  [[nodiscard]] bool IsPanelOpen() const { return m_panelOpen; }
  /// A tap on the button; once its panel is open, a tap on the panel's close button.
  [[nodiscard]] SolveHint GetSolveHint() const override;

 private:
  [[nodiscard]] UIManager* Manager() const;
  [[nodiscard]] int ViewCount() const;
  void SendPanelEvent(const char* eventName, int viewCount) const;
  /// Marks the panel closed and gives the input back, when it was open.
  void ReleaseInput();

  engine::Container* m_container = nullptr;
  UIManager* m_uiManager = nullptr;
  engine::PlayerPrefs* m_prefs = nullptr;
  /// The panel is open, and so this button holds the input.
  bool m_panelOpen = false;
};

}  // namespace game
