/*
 * Gives the game one place to ask for ads, passing requests on to the AdManager when there is one
 * and answering itself when there is not. Awake makes the first copy the shared Instance, binds it
 * in the world's container and resets the proxy, while a further copy only arranges its own
 * removal. It also puts short notices on screen through the window manager.
 */
#include "game/services/ads/ombrix_ads_manager.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/ui/notification_panel_properties.h"
#include "game/app/ui/notification_panel_view.h"
#include "game/app/ui/ui_manager.h"
#include "game/services/ads/destroy_duplicate.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"

namespace game {

DEFUSE_COMPONENT_TYPE(OmbrixAdsManager)

OmbrixAdsManager* OmbrixAdsManager::Instance = nullptr;

OmbrixAdsManager::~OmbrixAdsManager() {
  // The comparison matters for duplicates: one being removed must not clear the pointer to the
  // copy in use.
  if (Instance == this) Instance = nullptr;
}

void OmbrixAdsManager::Inject(engine::Container& container) {
  // Both may come later than the facade: the window manager arrives with the game scene.
  m_adManager = container.Lookup<AdManager>();
  m_ui = container.Lookup<UIManager>();
}

void OmbrixAdsManager::Awake() {
  if (Instance && Instance != this) {
    // Passing null removes this component alone and leaves its object in place. Returning here
    // also keeps a duplicate from rebinding the container or resetting the proxy while the first
    // copy is in use.
    DestroyDuplicate(*this, nullptr);
    return;
  }
  Instance = this;
  if (engine::Container* container = world().container()) container->BindComponent<OmbrixAdsManager>(*this);
  // A new facade starts a new run: no video is on screen and none has ended yet.
  OmbrixAdsManagerProxy::Reset();
}

void OmbrixAdsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool OmbrixAdsManager::IsRewardedVideoAvailable() const {
  const AdManager* network = Network();
  return network && network->IsRewardedVideoAvailable();
}

void OmbrixAdsManager::ShowRewardedVideo(AdManager::Action closedCommonAction, AdManager::Action finishedCommonAction,
                                         AdManager::Action finishedSuccessAction, AdManager::ErrorAction errorAction,
                                         const std::string& placement) {
  AdManager* network = Network();
  if (!network) {
    // With no network the error callback runs at once, inside this call, and the closed and
    // finished callbacks do not run.
    if (errorAction) errorAction(AdsError{-1, "No rewarded video is available"});
    return;
  }
  network->ShowRewardedVideo(std::move(closedCommonAction), std::move(finishedCommonAction),
                             std::move(finishedSuccessAction), std::move(errorAction), placement);
}

bool OmbrixAdsManager::IsInterstitialAvailable() const {
  const AdManager* network = Network();
  return network && network->IsInterstitialAvailable();
}

bool OmbrixAdsManager::ShowInterstitial(AdManager::Action onInterstitialClosed,
                                        AdManager::ErrorAction onInterstitialShowError, const std::string& placement) {
  AdManager* network = Network();
  // With no network this returns false and calls neither callback, unlike ShowRewardedVideo, so a
  // caller that waits for a callback must look at the result too. ShowInterstitialStartSession
  // behaves the same way.
  return network &&
         network->ShowInterstitial(std::move(onInterstitialClosed), std::move(onInterstitialShowError), placement);
}

bool OmbrixAdsManager::ShowInterstitialStartSession(AdManager::Action onInterstitialClosed,
                                                    AdManager::ErrorAction onInterstitialShowError,
                                                    const std::string& placement) {
  AdManager* network = Network();
  return network && network->ShowInterstitialStartSession(std::move(onInterstitialClosed),
                                                          std::move(onInterstitialShowError), placement);
}

void OmbrixAdsManager::ShowBanner() {
  if (AdManager* network = Network()) network->ShowBanner();
}

void OmbrixAdsManager::ClearInterstitialTimer() {
  // The timer is a static of AdManager, so this works even when no network is present.
  AdManager::InterstitialTimer = 0;
}

void OmbrixAdsManager::ShowNotification(const std::string& key) {
  std::string text;
  if (Localize) {
    text = Localize(key);
  } else {
    // Without a Localize function only the try-again key has a text of its own; any other key is
    // shown as it is.
    text = key == kTryAgainKey ? tryAgainText : key;
  }
  UIManager* ui = m_ui.get();
  // The injected handle can be empty, so the world is searched before giving up; if that finds
  // nothing, the notice is only logged.
  if (!ui) ui = world().FindObjectOfType<UIManager>();
  if (!ui) {
    engine::log::Warning("OmbrixAdsManager: no window manager to show \"{0}\"", text);
    return;
  }
  ui->ShowPanel(NotificationPanelView::kViewId, std::make_shared<NotificationPanelProperties>(text));
}

double OmbrixAdsManager::RealtimeSinceStartup() const {
  return world().time().realtimeSinceStartup;
}

}  // namespace game
