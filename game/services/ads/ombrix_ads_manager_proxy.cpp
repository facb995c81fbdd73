/*
 * Decides whether a rewarded video may start and passes accepted requests on to the
 * OmbrixAdsManager instance. An accepted request raises a static flag; its closed, success and
 * error callbacks are wrapped so that each of them lowers the flag and stamps the time from which
 * the pause before the next video counts. A refused request ends at once with the error callback
 * and leaves that state as it was.
 */
#include "game/services/ads/ombrix_ads_manager_proxy.h"

#include <fmt/core.h>

#include <utility>

#include "game/services/ads/ombrix_ads_manager.h"

namespace game {

bool OmbrixAdsManagerProxy::IsUnderShowing = false;
double OmbrixAdsManagerProxy::LastShowingTime = -1;

namespace {

double Now() {
  return OmbrixAdsManager::Instance ? OmbrixAdsManager::Instance->RealtimeSinceStartup() : 0.0;
}

// Ends the guard of the video on screen, then runs the caller's callback.
template <typename... Args>
std::function<void(Args...)> Guarded(std::function<void(Args...)> callback) {
  // The state changes before the caller's callback runs, so a callback that asks for another video
  // at once is no longer refused as UnderShowing. When both closed and success arrive, the pause
  // counts from the later one.
  return [callback = std::move(callback)](Args... args) {
    OmbrixAdsManagerProxy::IsUnderShowing = false;
    OmbrixAdsManagerProxy::LastShowingTime = Now();
    if (callback) callback(args...);
  };
}

}  // namespace

OmbrixAdsManagerProxy::CantShowReason OmbrixAdsManagerProxy::GetCantShow() {
  if (IsUnderShowing) return CantShowReason::UnderShowing;
  if (!OmbrixAdsManager::Instance || !OmbrixAdsManager::Instance->IsRewardedVideoAvailable()) {
    return CantShowReason::NotAvailable;
  }
  // The bound is inclusive: after an end at 10.0 a request at 10.5 is still refused. The initial
  // -1 lets a request through even at time 0, since 0 > -0.5.
  if (Now() <= LastShowingTime + kMinSecondsBetweenVideos) return CantShowReason::Timer;
  return CantShowReason::None;
}

bool OmbrixAdsManagerProxy::CantShowByTimerOrUnderShowing() {
  const CantShowReason reason = GetCantShow();
  return reason == CantShowReason::UnderShowing || reason == CantShowReason::Timer;
}

void OmbrixAdsManagerProxy::TryShowRewardedVideo(AdManager::Action closedCommonAction,
                                                 AdManager::Action finishedCommonAction,
                                                 AdManager::Action finishedSuccessAction,
                                                 AdManager::ErrorAction errorAction, const std::string& placement) {
  const CantShowReason reason = GetCantShow();
  if (reason == CantShowReason::None) {
    // Raised before the call because a callback may run inside it; raised afterwards, the flag
    // would stay up with no callback left to lower it.
    IsUnderShowing = true;
    OmbrixAdsManager::Instance->ShowRewardedVideo(
        Guarded(std::move(closedCommonAction)), std::move(finishedCommonAction),
        Guarded(std::move(finishedSuccessAction)), Guarded(std::move(errorAction)), placement);
    return;
  }
  if (reason == CantShowReason::NotAvailable && OmbrixAdsManager::Instance) {
    OmbrixAdsManager::Instance->ShowNotification(OmbrixAdsManager::kTryAgainKey);
  }
  if (errorAction) errorAction(AdsError{-1, fmt::format("Reward video can't be showed {0}", ReasonName(reason))});
}

void OmbrixAdsManagerProxy::Reset() {
  IsUnderShowing = false;
  LastShowingTime = -1;
}

const char* OmbrixAdsManagerProxy::ReasonName(CantShowReason reason) {
  switch (reason) {
    case CantShowReason::None:
      return "None";
    case CantShowReason::UnderShowing:
      return "UnderShowing";
    case CantShowReason::NotAvailable:
      return "NotAvailable";
    case CantShowReason::Timer:
      return "Timer";
  }
  return "None";
}

}  // namespace game
