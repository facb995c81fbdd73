#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/di/container.h"
#include "game/levels/controller/i_revive_offer.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ILevelSession;

class AdManager;
class OmbrixAdsManager;

/// The revive window shown when a bomb's countdown runs out: a short countdown during which
/// the player may watch a rewarded video to continue the bomb with extra seconds. It answers
/// the level controller exactly once per offer, with UseSecondChance after a watched video or
/// RefuseSecondChance after the no-thanks button or the end of the countdown.
///
/// Three rules keep the answer single and fair:
/// - From Use() until the video's outcome is known the countdown stands still, so a video
///   that is being watched can never be overtaken by the time-out (a watched video never
///   ends in an explosion). A video that closes without a reward lets the countdown go on
///   after a short wait for a reward reported just after the close.
/// - A reward that arrives after the offer was refused is ignored: the bomb has exploded.
/// - A Refuse() after a reward was granted is ignored: the bomb is already playing again.
class ExtraLifeWindow : public engine::Component, public IReviveOffer {
  DEFUSE_COMPONENT(ExtraLifeWindow)

 public:
  /// Real seconds the countdown waits after a video closed without a reward, for a reward
  /// the network reports just after the close.
  static constexpr float kLateRewardSeconds = 0.5F;

  /// Seconds the offer lasts, and seconds elapsed since it opened.
  float m_offerDuration = 5.0F;
  float m_offerTime = 0.0F;
  /// Seconds a revive adds to the bomb's clock.
  float m_timeToAdd = 15.0F;
  /// Seconds before the no-thanks button appears.
  float m_showNoThanksBtnDelay = 2.0F;
  /// "+15s": the seconds the revive grants.
  engine::Ref<engine::Text> timeText;
  /// The ring that empties as the offer runs out (its fill amount).
  engine::Ref<engine::Image> timerImage;
  engine::Ref<engine::Button> m_ReviveAdButton;
  engine::Ref<engine::Animator> m_ReviveAdButtonAnimator;
  engine::Ref<engine::Button> m_ReviveNoThanksButton;
  /// Set once the offer has been answered with a revive.
  bool used = false;
  /// The ad placement of the revive video.
  std::string m_placement = "revive";

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_offerDuration", &ExtraLifeWindow::m_offerDuration)("m_timeToAdd", &ExtraLifeWindow::m_timeToAdd)(
        "m_showNoThanksBtnDelay", &ExtraLifeWindow::m_showNoThanksBtnDelay)("timeText", &ExtraLifeWindow::timeText)(
        "timerImage", &ExtraLifeWindow::timerImage)("m_ReviveAdButton", &ExtraLifeWindow::m_ReviveAdButton)(
        "m_ReviveAdButtonAnimator", &ExtraLifeWindow::m_ReviveAdButtonAnimator)(
        "m_ReviveNoThanksButton", &ExtraLifeWindow::m_ReviveNoThanksButton)("m_placement",
                                                                            &ExtraLifeWindow::m_placement);
  }

  ExtraLifeWindow();
  ~ExtraLifeWindow() override;

  /// Opens a new offer; any answer still pending for an earlier offer is forgotten.
  void Show(float offerDuration, float timeToAdd, float showNoThanksBtnDelay, const std::string& placement);
  void Hide();
  /// The revive button: shows the rewarded video, or the try-again notification when none
  /// is available.
  void Use();
  /// The no-thanks button and the end of the countdown: may show the "revive_skip"
  /// interstitial, then lets the bomb explode.
  void Refuse();

  /// A video is on screen for this offer and its outcome is not yet known.
  [[nodiscard]] bool isVideoPending() const { return m_videoPending; }
  [[nodiscard]] bool isRefused() const { return m_refused; }

  // ---- IReviveOffer ---------------------------------------------------------------------------
  void ShowRevive(float timerSeconds, float bonusSeconds, float noThanksDelay, const std::string& placement) override;
  void HideRevive() override { Hide(); }
  [[nodiscard]] bool IsReviveShown() const override;

  // ---- engine hooks ------------------------------------------------------------------------------
  void Inject(engine::Container& container) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BindButtons();
  engine::Routine ShowNoThanksAfter(float seconds);
  void OnVideoSucceeded(unsigned offer);
  void OnVideoEnded(unsigned offer, float lateRewardWait);

  engine::RoutineHandle m_noThanksRoutine;
  /// Each Show starts a new offer; answers of a video started for an older one are dropped.
  unsigned m_offer = 0;
  /// Between Show and Hide: a window that is merely active (placed so in a scene, say)
  /// neither counts down nor answers.
  bool m_open = false;
  bool m_videoPending = false;
  /// Real seconds the countdown still waits after a video closed without a reward.
  float m_lateRewardWait = 0.0F;
  bool m_refused = false;
  engine::ServiceRef<AdManager> m_network;
  engine::ServiceRef<OmbrixAdsManager> m_ads;
  /// The running level, which answers the revive.
  engine::ServiceRef<ILevelSession> m_session;
};

}  // namespace game
