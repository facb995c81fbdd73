#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/di/container.h"
#include "game/services/ads/ad_manager.h"

namespace game {

class UIManager;

/// The facade game code calls for ads; every request names a placement. It forwards to the
/// AdManager of its container (a request with no AdManager alive fails like an unavailable
/// ad) and shows the player the try-again notification when the proxy refuses a video.
class OmbrixAdsManager : public engine::Component {
  DEFUSE_COMPONENT(OmbrixAdsManager)

 public:
  static constexpr const char* kTryAgainKey = "error_try_again_notification";

  /// Message shown for kTryAgainKey until a localisation table provides one.
  std::string tryAgainText = "No video is available right now. Please try again later.";

  template <typename T>
  static void DescribeFields(T& t) {
    t("tryAgainText", &OmbrixAdsManager::tryAgainText);
  }

  static OmbrixAdsManager* Instance;

  /// Turns a text key into the player's language; unset, kTryAgainKey gives tryAgainText and
  /// any other key is shown as it is.
  std::function<std::string(const std::string& key)> Localize;

  ~OmbrixAdsManager() override;

  void Inject(engine::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  [[nodiscard]] bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo(AdManager::Action closedCommonAction, AdManager::Action finishedCommonAction,
                         AdManager::Action finishedSuccessAction, AdManager::ErrorAction errorAction,
                         const std::string& placement);
  [[nodiscard]] bool IsInterstitialAvailable() const;
  bool ShowInterstitial(AdManager::Action onInterstitialClosed, AdManager::ErrorAction onInterstitialShowError,
                        const std::string& placement);
  bool ShowInterstitialStartSession(AdManager::Action onInterstitialClosed,
                                    AdManager::ErrorAction onInterstitialShowError, const std::string& placement);
  void ShowBanner();
  void ClearInterstitialTimer();

  /// Shows the localised text of `key` on the notification panel, when the scene has a
  /// window manager; logs it otherwise.
  void ShowNotification(const std::string& key);
  /// Seconds of real time since the start of the run.
  [[nodiscard]] double RealtimeSinceStartup() const;

 private:
  [[nodiscard]] AdManager* Network() const { return m_adManager.get(); }

  engine::ServiceRef<AdManager> m_adManager;
  engine::ServiceRef<UIManager> m_ui;
};

}  // namespace game
