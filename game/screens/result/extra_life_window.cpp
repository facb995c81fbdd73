/*
 * Runs one revive offer at a time and passes its answer to the running level. Show resets the
 * state and takes a new offer number; from then on Update counts towards Refuse, while Use starts
 * a video whose callbacks end in OnVideoSucceeded or OnVideoEnded. The flags m_open, used,
 * m_refused and m_videoPending decide which of these may still act, and the offer number tells a
 * current video from an outdated one.
 */
#include "game/screens/result/extra_life_window.h"

#include <fmt/format.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/controller/i_level_session.h"
#include "game/services/ads/ad_manager.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ExtraLifeWindow)

ExtraLifeWindow::ExtraLifeWindow() = default;

ExtraLifeWindow::~ExtraLifeWindow() = default;

void ExtraLifeWindow::Inject(engine::Container& container) {
  m_network = container.Lookup<AdManager>();
  m_ads = container.Lookup<OmbrixAdsManager>();
  m_session = container.Lookup<ILevelSession>();
}

void ExtraLifeWindow::Awake() {
  BindButtons();
}

void ExtraLifeWindow::BindButtons() {
  // Owner-keyed subscriptions: binding again (each Show) replaces the window's handler, so a
  // reused window never answers twice for one tap.
  if (engine::Button* button = m_ReviveAdButton.get()) button->onClick.AddUnique(this, [this] { Use(); });
  if (engine::Button* button = m_ReviveNoThanksButton.get()) button->onClick.AddUnique(this, [this] { Refuse(); });
}

void ExtraLifeWindow::OnDestroy() {
  // The handlers capture this as a raw pointer, so they must not outlive the window.
  if (engine::Button* button = m_ReviveAdButton.get()) button->onClick.RemoveOwner(this);
  if (engine::Button* button = m_ReviveNoThanksButton.get()) button->onClick.RemoveOwner(this);
}

void ExtraLifeWindow::ShowRevive(float timerSeconds, float bonusSeconds, float noThanksDelay,
                                 const std::string& placement) {
  Show(timerSeconds, bonusSeconds, noThanksDelay, placement);
}

bool ExtraLifeWindow::IsReviveShown() const {
  return object().activeSelf();
}

void ExtraLifeWindow::Show(float offerDuration, float timeToAdd, float showNoThanksBtnDelay,
                           const std::string& placement) {
  m_placement = placement;
  object().SetActive(true);
  BindButtons();
  if (AdManager* network = m_network.get()) network->HideBanner();
  m_timeToAdd = timeToAdd;
  m_offerDuration = offerDuration;
  m_showNoThanksBtnDelay = showNoThanksBtnDelay;
  m_offerTime = 0.0F;
  // Callbacks of an earlier video carry the old number and no longer match.
  ++m_offer;
  m_open = true;
  m_lateRewardWait = 0.0F;
  m_videoPending = false;
  m_refused = false;
  used = false;
  if (engine::Text* text = timeText.get()) text->text = fmt::format("+{:.0f}s", timeToAdd);
  if (engine::Image* image = timerImage.get()) image->fillAmount = 1.0F;
  if (engine::Animator* animator = m_ReviveAdButtonAnimator.get()) {
    animator->SetBool("active", true);
    animator->SetBool("can_idle", true);
  }
  if (engine::Button* button = m_ReviveNoThanksButton.get()) button->object().SetActive(false);
  // A delay left from an earlier offer would show the button too early in this one.
  StopRoutine(m_noThanksRoutine);
  m_noThanksRoutine = StartRoutine(ShowNoThanksAfter(showNoThanksBtnDelay));
}

void ExtraLifeWindow::Hide() {
  // m_offer and m_videoPending stay as they are; a reward that comes after this still matches the
  // offer but is dropped because m_open is false.
  m_open = false;
  StopRoutine(m_noThanksRoutine);
  object().SetActive(false);
}

engine::Routine ExtraLifeWindow::ShowNoThanksAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (engine::Button* button = m_ReviveNoThanksButton.get()) button->object().SetActive(true);
}

void ExtraLifeWindow::Update() {
  // The countdown stands still while a video for this offer is on screen: the player who
  // is watching must not lose the bomb to the clock.
  if (!m_open || used || m_refused || m_videoPending) return;
  // Unscaled time, so the wait ends even with the time scale at 0. m_offerTime does not grow
  // meanwhile.
  if (m_lateRewardWait > 0.0F) {
    m_lateRewardWait -= world().time().unscaledDeltaTime;
    return;
  }
  // The time is compared before this frame is added, so the refusal comes a frame after the limit
  // is passed. With 0.5 s frames and a 5 s offer, 5.0 is not yet over, the next frame makes 5.5
  // and the one after refuses.
  if (m_offerTime > m_offerDuration) {
    Refuse();
    return;
  }
  m_offerTime += world().time().deltaTime;
  if (engine::Image* image = timerImage.get()) {
    // 2 s of a 5 s offer leave 0.6 of the ring; a duration of 0 leaves it empty instead of
    // dividing by zero.
    image->fillAmount = m_offerDuration > 0.0F ? 1.0F - m_offerTime / m_offerDuration : 0.0F;
  }
}

void ExtraLifeWindow::Use() {
  if (!m_open || used || m_refused || m_videoPending) return;
  OmbrixAdsManager* ads = m_ads.get();
  if (!ads || !ads->IsRewardedVideoAvailable()) {
    if (ads) {
      ads->ShowNotification(OmbrixAdsManager::kTryAgainKey);
    } else {
      engine::log::Warning("ExtraLifeWindow: no ads service; the revive video cannot be shown");
    }
    return;
  }
  // Set before the call: an outcome reported from inside it would otherwise be ignored by
  // OnVideoEnded, and the flag set afterwards would hold the countdown still.
  m_videoPending = true;
  const unsigned offer = m_offer;
  // Video callbacks that outlive the window do nothing.
  const std::weak_ptr<char> life = Life().Watch();
  OmbrixAdsManagerProxy::TryShowRewardedVideo(
      [this, life, offer] {
        if (!life.expired()) OnVideoEnded(offer, kLateRewardSeconds);
      },
      nullptr,
      [this, life, offer] {
        if (!life.expired()) OnVideoSucceeded(offer);
      },
      [this, life, offer](const AdsError& /*error*/) {
        if (!life.expired()) OnVideoEnded(offer, 0.0F);
      },
      m_placement);
}

void ExtraLifeWindow::OnVideoEnded(unsigned offer, float lateRewardWait) {
  // Done before the offer check, so the end of an outdated video restores the clock too.
  world().SetTimeScale(1.0F);
  // Closed without a reward so far, or failed: the countdown goes on from where it stood.
  // Some networks report the reward just after the close, so after a close the countdown
  // waits a moment longer; a reward reported later still counts while the offer lasts.
  if (offer != m_offer || !m_videoPending) return;
  m_videoPending = false;
  m_lateRewardWait = lateRewardWait;
}

void ExtraLifeWindow::OnVideoSucceeded(unsigned offer) {
  world().SetTimeScale(1.0F);
  // m_videoPending is not required here, because a reward may follow the close that cleared it.
  if (offer != m_offer) return;
  m_videoPending = false;
  if (!m_open || m_refused || used) {
    engine::log::Info("ExtraLifeWindow: a revive video succeeded after the offer was answered; ignored");
    return;
  }
  used = true;
  if (ILevelSession* session = m_session.get()) {
    session->UseSecondChance(m_timeToAdd);
  } else {
    engine::log::Warning("ExtraLifeWindow: no level controller for the revive");
  }
}

void ExtraLifeWindow::Refuse() {
  if (!m_open || used || m_refused) return;
  m_refused = true;
  m_videoPending = false;
  ILevelSession* session = m_session.get();
  OmbrixAdsManager* ads = m_ads.get();
  if (session && session->IsCanShowInterstitial() && ads) {
    // The empty callbacks mean the refusal below does not wait for the ad's outcome.
    ads->ShowInterstitial([] {}, [](const AdsError& /*error*/) {}, "revive_skip");
  }
  if (session) {
    session->RefuseSecondChance();
  } else {
    engine::log::Warning("ExtraLifeWindow: no level controller for the refused revive");
  }
  Hide();
}

}  // namespace game
