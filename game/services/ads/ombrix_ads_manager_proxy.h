#pragma once

#include <string>

#include "game/services/ads/ad_manager.h"

namespace game {

/// The guard in front of rewarded videos: one video at a time, and none within half a
/// second of the end of the last one (a double tap on an offer must not start two). Game
/// code asks for rewarded videos only through TryShowRewardedVideo.
class OmbrixAdsManagerProxy {
 public:
  /// Why a video cannot be shown now.
  enum class CantShowReason {
    None = 0,          // it can
    UnderShowing = 1,  // a video is on screen
    NotAvailable = 2,  // the network has none loaded
    Timer = 3,         // the last one ended less than half a second ago
  };

  /// Seconds after the end of a video during which no other one starts.
  static constexpr double kMinSecondsBetweenVideos = 0.5;

  static bool IsUnderShowing;
  /// Real time (seconds since start) at which the last video ended; -1 before the first.
  static double LastShowingTime;

  [[nodiscard]] static CantShowReason GetCantShow();
  /// True for the reasons that pass by themselves (a video on screen, the short pause).
  [[nodiscard]] static bool CantShowByTimerOrUnderShowing();
  static void TryShowRewardedVideo(AdManager::Action closedCommonAction, AdManager::Action finishedCommonAction,
                                   AdManager::Action finishedSuccessAction, AdManager::ErrorAction errorAction,
                                   const std::string& placement);

  /// Back to the state of a new run.
  static void Reset();

  [[nodiscard]] static const char* ReasonName(CantShowReason reason);
};

}  // namespace game
