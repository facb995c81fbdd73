/*
 * Plays the part of an ads network inside the game's own world, with timers for loading and plain
 * UI objects for the ads. A load waits out its delay, draws a fill and then marks the ad as
 * available or reports a failure. Showing uses up the loaded ad, and Present builds the view and
 * starts the countdown. Close and Fail both go through Dismiss, which clears the screen state
 * before the final notifications go out, so that a listener can already ask for the next ad.
 * Rewarded videos reload by themselves, while interstitials and banners load on request.
 */
#include "game/services/ads/test_ad_network.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/asset_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

DEFUSE_ASSET_TYPE(TestAdNetworkSettings)

namespace {

const engine::Color kPanelColor{0.06F, 0.07F, 0.09F, 0.96F};
const engine::Color kBannerColor{0.12F, 0.14F, 0.18F, 1.0F};
const engine::Color kCloseColor{0.85F, 0.22F, 0.2F, 1.0F};

// A rectangle spanning the anchors [min, max] of its parent.
engine::RectTransform* Stretch(engine::Object& o, engine::Vec2 min, engine::Vec2 max) {
  auto* rt = o.AddComponent<engine::RectTransform>();
  rt->anchorMin = min;
  rt->anchorMax = max;
  // A zero sizeDelta adds nothing to the anchored area, so the rectangle follows its parent at any
  // size.
  rt->sizeDelta = engine::Vec2(0.0F);
  return rt;
}

engine::Text* AddText(engine::World& world, engine::Object& parent, const std::string& name, const std::string& text,
                      engine::Vec2 min, engine::Vec2 max, float size) {
  engine::Object* o = world.CreateObject(name, &parent);
  Stretch(*o, min, max);
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  // Labels let taps through to what lies beneath them; the X of the close button would otherwise
  // cover the button.
  t->raycastTarget = false;
  return t;
}

// A root canvas above the game, kept across scene loads. It scales like the game's own
// canvases, so the test ads take the same share of any window.
engine::Object* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder) {
  engine::Object* root = world.CreateObject(name);
  Stretch(*root, engine::Vec2(0.0F), engine::Vec2(1.0F));
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::Expand;
  scaler->referenceResolution = engine::Vec2(1080.0F, 1920.0F);
  world.DontDestroyOnLoad(root);
  return root;
}

}  // namespace

TestAdNetwork::TestAdNetwork(engine::World& world, TestAdNetworkSettings settings)
    : m_world(world), m_settings(settings), m_random(static_cast<uint64_t>(settings.seed)) {}

TestAdNetwork::~TestAdNetwork() {
  // The world may be gone already; the views are the world's objects and go with it.
  m_life.reset();
}

void TestAdNetwork::SetSettings(const TestAdNetworkSettings& settings) {
  m_settings = settings;
  // Reseeding restarts the sequence of fills from its first draw. A load already under way keeps
  // its old delay but draws its fill by the new settings, because DrawFill reads them when the
  // timer fires.
  m_random.Seed(static_cast<uint64_t>(settings.seed));
}

bool TestAdNetwork::DrawFill() {
  switch (m_settings.fill) {
    case TestAdFill::Always:
      return true;
    case TestAdFill::Never:
      return false;
    case TestAdFill::Ratio:
      // Only this mode uses up a random number, so Always and Never leave the sequence where it
      // was. With fillRatio 0.3 a draw of 0.25 fills and one of 0.35 does not.
      return m_random.Value() < m_settings.fillRatio;
  }
  return false;
}

void TestAdNetwork::After(double seconds, bool unscaled, std::function<void()> fn) {
  // The callbacks capture this network, so each timer also gets m_life, the token that the
  // destructor drops. A negative delay counts as zero.
  m_world.AddTimer(std::max(0.0, seconds), 0, unscaled, std::move(fn), m_life);
}

void TestAdNetwork::Init(const std::string& appKey, AdUnit unit) {
  if (m_debug) engine::log::Debug("TestAdNetwork: init unit {0} with key \"{1}\"", static_cast<int>(unit), appKey);
  // Networks load rewarded videos by themselves once initialised, and keep one loaded.
  if (unit == AdUnit::RewardedVideo && !m_rewardedInit) {
    m_rewardedInit = true;
    LoadRewarded(m_settings.loadDelay);
  }
}

void TestAdNetwork::LoadRewarded(double delay) {
  if (m_rewardedLoading || m_rewardedAvailable) return;
  m_rewardedLoading = true;
  After(delay, false, [this] {
    // Cleared before the outcome is handled, because the retry below calls LoadRewarded again and
    // would return at its first line if the flag were still up.
    m_rewardedLoading = false;
    if (DrawFill()) {
      m_rewardedAvailable = true;
      onRewardedVideoAvailabilityChanged.Invoke(true);
    } else {
      // A video without a fill is retried with no failure notification. By default the wait is
      // max(0.5, 2.0) = 2 seconds; the maximum keeps a retry from ever being quicker than a normal
      // load.
      LoadRewarded(std::max(m_settings.loadDelay, m_settings.rewardedRetryDelay));
    }
  });
}

void TestAdNetwork::LoadInterstitial() {
  if (m_interstitialLoading || m_interstitialReady) return;
  m_interstitialLoading = true;
  After(m_settings.loadDelay, false, [this] {
    // Lowered before the notifications, so a listener that answers a failed load with another
    // LoadInterstitial really starts one. There is no retry here: asking again is left to the
    // caller.
    m_interstitialLoading = false;
    if (DrawFill()) {
      m_interstitialReady = true;
      onInterstitialAdReady.Invoke();
    } else {
      onInterstitialAdLoadFailed.Invoke(AdsError{kNoFillCode, "No fill"});
    }
  });
}

void TestAdNetwork::LoadBanner() {
  // Nothing clears m_bannerLoaded, so one fill serves for the rest of the network's life and later
  // calls do nothing.
  if (m_bannerLoading || m_bannerLoaded) return;
  m_bannerLoading = true;
  After(m_settings.loadDelay, false, [this] {
    m_bannerLoading = false;
    if (DrawFill()) {
      m_bannerLoaded = true;
      UpdateBannerView();
      onBannerAdLoaded.Invoke();
    } else {
      onBannerAdLoadFailed.Invoke(AdsError{kNoFillCode, "No fill"});
    }
  });
}

void TestAdNetwork::DisplayBanner() {
  m_bannerWanted = true;
  UpdateBannerView();
}

void TestAdNetwork::HideBanner() {
  m_bannerWanted = false;
  UpdateBannerView();
}

void TestAdNetwork::UpdateBannerView() {
  // DisplayBanner and the end of the load may come in either order; the strip appears once both
  // have happened. It is built the first time and only switched on and off after that.
  const bool visible = m_bannerWanted && m_bannerLoaded;
  if (visible && !m_banner) {
    // One below the full-screen ads, 29999 against 30000 by default, so an ad covers the banner.
    engine::Object* root = MakeCanvas(m_world, "TestAdBanner", m_settings.sortingOrder - 1);
    engine::Object* strip = m_world.CreateObject("Strip", root);
    auto* rt = strip->AddComponent<engine::RectTransform>();
    rt->anchorMin = engine::Vec2(0.0F, 0.0F);
    rt->anchorMax = engine::Vec2(1.0F, 0.0F);
    // With the pivot on the bottom edge the strip grows upwards from the bottom of the canvas:
    // full width, 100 reference units high.
    rt->pivot = engine::Vec2(0.5F, 0.0F);
    rt->sizeDelta = engine::Vec2(0.0F, 100.0F);
    strip->AddComponent<engine::Image>()->color = kBannerColor;
    AddText(m_world, *strip, "Label", "Test banner", engine::Vec2(0.0F), engine::Vec2(1.0F), 36.0F);
    m_banner = root;
  }
  if (m_banner) m_banner->SetActive(visible);
}

void TestAdNetwork::ShowRewardedVideo(const std::string& placement) {
  // A request made while another ad is up fails as well, and the ad on screen carries on
  // undisturbed.
  if (IsShowing() || !m_rewardedAvailable) {
    onRewardedVideoAdShowFailed.Invoke(AdsError{kNothingToShowCode, "No ads to show"});
    return;
  }
  m_rewardedAvailable = false;
  Present(Showing::RewardedVideo, placement);
  onRewardedVideoAvailabilityChanged.Invoke(false);
  onRewardedVideoAdOpened.Invoke();
  onRewardedVideoAdStarted.Invoke();
}

void TestAdNetwork::ShowInterstitial(const std::string& placement) {
  if (IsShowing() || !m_interstitialReady) {
    onInterstitialAdShowFailed.Invoke(AdsError{kNothingToShowCode, "No ads to show"});
    return;
  }
  m_interstitialReady = false;
  Present(Showing::Interstitial, placement);
  onInterstitialAdOpened.Invoke();
  onInterstitialAdShowSucceeded.Invoke();
}

void TestAdNetwork::Present(Showing kind, const std::string& placement) {
  m_showing = kind;
  m_placement = placement;
  m_countdownDone = false;
  m_earned = false;
  // Rounded up, so an ad of 2.5 seconds starts at 3, ticks at 1 and 2 seconds and ends at 2.5.
  m_secondsLeft = static_cast<int>(std::ceil(std::max(0.0F, m_settings.adDuration)));
  // Each timer of this ad keeps this number. Dismiss and the next Present raise the counter, so a
  // leftover timer cannot tick or end a later ad.
  const uint64_t serial = ++m_showSerial;

  engine::Object* root = MakeCanvas(m_world, "TestAd", m_settings.sortingOrder);
  engine::Object* panel = m_world.CreateObject("Panel", root);
  Stretch(*panel, engine::Vec2(0.0F), engine::Vec2(1.0F));
  panel->AddComponent<engine::Image>()->color = kPanelColor;  // also swallows taps meant for the game
  AddText(m_world, *panel, "Title", "Test ad", engine::Vec2(0.0F, 0.55F), engine::Vec2(1.0F, 0.7F), 96.0F)->bold = true;
  const char* kindName = kind == Showing::RewardedVideo ? "Rewarded video" : "Interstitial";
  AddText(m_world, *panel, "Placement", fmt::format("{0} · {1}", kindName, placement), engine::Vec2(0.0F, 0.47F),
          engine::Vec2(1.0F, 0.55F), 40.0F);
  m_countdownText = AddText(m_world, *panel, "Countdown", fmt::format("{0}", m_secondsLeft), engine::Vec2(0.0F, 0.3F),
                            engine::Vec2(1.0F, 0.45F), 120.0F);

  engine::Object* close = m_world.CreateObject("CloseButton", panel);
  auto* rt = close->AddComponent<engine::RectTransform>();
  // Anchors and pivot share the top right corner, so the offset of -40, -40 puts the button 40
  // units inside it.
  rt->anchorMin = rt->anchorMax = rt->pivot = engine::Vec2(1.0F, 1.0F);
  rt->anchoredPosition = engine::Vec2(-40.0F, -40.0F);
  rt->sizeDelta = engine::Vec2(140.0F, 140.0F);
  close->AddComponent<engine::Image>()->color = kCloseColor;
  close->AddComponent<engine::Button>()->AddListener([this] { Close(); });
  AddText(m_world, *close, "Label", "X", engine::Vec2(0.0F), engine::Vec2(1.0F), 72.0F)->bold = true;
  close->SetActive(false);
  m_closeButton = close;
  m_view = root;

  // The countdown runs on real time: an ad plays on whatever the game's time scale is.
  auto tick = [this, serial] {
    if (serial == m_showSerial) OnCountdownTick();
  };
  // The ticks stop one short of the total: for 3 seconds they come at 1 and 2, and the end timer
  // takes the last step.
  for (int s = 1; s < m_secondsLeft; ++s) After(s, true, tick);
  After(m_settings.adDuration, true, [this, serial] {
    if (serial == m_showSerial) OnCountdownEnd();
  });
}

void TestAdNetwork::OnCountdownTick() {
  if (m_countdownDone) return;
  // Never falls below 1 while the ad plays; the end of the countdown blanks the text instead of
  // showing 0.
  m_secondsLeft = std::max(1, m_secondsLeft - 1);
  if (m_countdownText) m_countdownText->text = fmt::format("{0}", m_secondsLeft);
}

void TestAdNetwork::OnCountdownEnd() {
  // Reached from the end timer and from Watch. The flag lets only the first of them through, so a
  // video watched after its countdown has ended is not rewarded twice.
  if (m_countdownDone || !IsShowing()) return;
  m_countdownDone = true;
  if (m_countdownText) m_countdownText->text = "";
  if (m_closeButton) m_closeButton->SetActive(true);
  if (m_showing != Showing::RewardedVideo) return;
  m_earned = true;
  onRewardedVideoAdEnded.Invoke();
  if (m_settings.callbackOrder == TestAdCallbackOrder::RewardedThenClosed) {
    onRewardedVideoAdRewarded.Invoke(AdPlacement{m_placement, "reward", 1});
  }
}

void TestAdNetwork::Dismiss() {
  ++m_showSerial;
  m_showing = Showing::None;
  m_countdownDone = false;
  // Hidden now, removed on the next frame: the close button that got us here may still be
  // raising its click.
  if (engine::Object* view = m_view.get()) {
    view->SetActive(false);
    m_world.Destroy(view, 0.0);
  }
  // Emptied at once, so adView() is already null while the hidden object still waits for its
  // removal.
  m_view.Reset();
  m_closeButton.Reset();
  m_countdownText.Reset();
}

bool TestAdNetwork::Watch() {
  if (!IsShowing()) return false;
  OnCountdownEnd();
  return Close();
}

bool TestAdNetwork::Close() {
  if (!IsShowing()) return false;
  // Copied before Dismiss, which resets m_showing; a listener of the close may also present
  // another ad, which overwrites m_earned and m_placement.
  const Showing kind = m_showing;
  const bool earned = m_earned;
  const std::string placement = m_placement;
  Dismiss();
  if (kind == Showing::Interstitial) {
    onInterstitialAdClosed.Invoke();
    return true;
  }
  onRewardedVideoAdClosed.Invoke();
  if (earned && m_settings.callbackOrder == TestAdCallbackOrder::ClosedThenRewarded) {
    onRewardedVideoAdRewarded.Invoke(AdPlacement{placement, "reward", 1});
  }
  // Comes after the notifications, and the next video takes a full load delay again. Interstitials
  // returned earlier without a reload.
  LoadRewarded(m_settings.loadDelay);
  return true;
}

bool TestAdNetwork::Fail() {
  if (!IsShowing()) return false;
  const Showing kind = m_showing;
  Dismiss();
  const AdsError error{kShowFailedCode, "Test ad failed to show"};
  if (kind == Showing::Interstitial) {
    onInterstitialAdShowFailed.Invoke(error);
  } else {
    onRewardedVideoAdShowFailed.Invoke(error);
    // The failed video was used up when it was shown, so a new one has to be loaded.
    LoadRewarded(m_settings.loadDelay);
  }
  return true;
}

}  // namespace game
