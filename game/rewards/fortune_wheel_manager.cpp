/*
 * Runs a prize wheel from its layout to the last gift. Configure picks a configuration and a wheel
 * for the level and builds the cells; TurnWheel starts a spin, directly on a free wheel or after a
 * rewarded video on a paid one. Spin draws the winning cell before anything moves, Update turns
 * the circle to it frame by frame, and Award stores the gift when the circle stops. The flags
 * m_open, m_busy and m_spinning, with the reward countdown, decide which buttons show. Cells, key
 * angles and the draw share one index.
 */
#include "game/rewards/fortune_wheel_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/app/profile/user.h"
#include "game/rewards/coins_gift_config.h"
#include "game/rewards/gifts_resources.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FortuneWheelManager)

namespace {

const WheelGiftConfig& DefaultConfig() {
  static const WheelGiftConfig config;
  return config;
}

engine::Object* Child(engine::Object& parent, const char* name) {
  for (size_t i = 0; i < parent.childCount(); ++i) {
    if (parent.GetChild(i)->name == name) return parent.GetChild(i);
  }
  return nullptr;
}

}  // namespace

void FortuneWheelManager::Inject(engine::Container& container) {
  // The empty deleters leave ownership with the container, so the configuration and the gift
  // resources must outlive this component's use of them.
  if (auto* config = container.TryResolve<WheelGiftConfig>()) {
    m_configs = {std::shared_ptr<WheelGiftConfig>(config, [](WheelGiftConfig*) {})};
  }
  if (auto* resources = container.TryResolve<GiftsResources>()) {
    m_resources = std::shared_ptr<GiftsResources>(resources, [](GiftsResources*) {});
  }
  User* user = container.TryResolve<User>();
  std::shared_ptr<SaveUserCommand> save;
  if (container.HasBinding<IStorage>() && user) save = SaveUserCommand::Factory(container).Create();
  m_prefs = container.TryResolve<engine::PlayerPrefs>();
  m_store.Bind(m_prefs, user, std::move(save));
  m_ads = container.Lookup<OmbrixAdsManager>();
  m_analytics = container.Lookup<OmbrixAdsAnalytics>();
}

const WheelGiftConfig& FortuneWheelManager::Config() const {
  return m_currentConfig < m_configs.size() ? *m_configs[m_currentConfig] : DefaultConfig();
}

// Returns 0, the first configuration, when nothing is stored, and -1 for a value that cannot be
// used, which makes Configure draw one at random. A stored -3, for instance, is logged and
// answered with -1.
int FortuneWheelManager::StoredWheelId() const {
  if (!m_prefs) return 0;
  const engine::PlayerPrefs::IntReading stored = m_prefs->ReadInt(kWheelIdKey);
  using Status = engine::PlayerPrefs::IntReading::Status;
  if (stored.status == Status::Absent) return 0;
  if (stored.status == Status::Integer && stored.value >= 0 && stored.value <= kMaxWheelId) {
    return static_cast<int>(stored.value);
  }
  const std::string aside = std::string(kWheelIdKey) + UnreadableCopies::kSuffix;
  const bool kept = m_prefs->CopyOnce(kWheelIdKey, aside);
  engine::log::Error("The stored \"{0}\" is no whole number within 0…{1}; a wheel configuration is drawn{2}",
                     kWheelIdKey, kMaxWheelId, kept ? ", and the value found is kept under \"" + aside + "\"" : "");
  return -1;
}

int FortuneWheelManager::SpinLimit() const {
  return m_isFree ? Config().m_maxTurnWheelCountFree : Config().m_maxTurnWheelCount;
}

// m_cells can be empty while the keys and the draw are filled, since cells need a circle and a
// template.
void FortuneWheelManager::ClearCells() {
  for (engine::Ref<engine::Object>& cell : m_cells) {
    if (engine::Object* o = cell.get()) {
      o->SetActive(false);
      world().Destroy(o);
    }
  }
  m_cells.clear();
  m_keys.clear();
  m_draw.reset();
}

void FortuneWheelManager::Configure(int level) {
  m_spins = 0;
  m_won.clear();
  m_target.reset();
  m_busy = false;
  m_spinning = false;
  m_rewardTimer = -1.0F;
  m_closeTimer = 0.0F;
  ClearCells();
  engine::Random& random = world().random();
  if (!m_configs.empty()) {
    const int id = StoredWheelId();
    // An id past the end of the list leads to a random draw, like an unusable one: with two
    // configurations, a stored 3 gives index 0 or 1.
    m_currentConfig = id >= 0 && id < static_cast<int>(m_configs.size())
                          ? static_cast<size_t>(id)
                          : static_cast<size_t>(random.Range(0, static_cast<int>(m_configs.size())));
  }
  const WheelGiftConfig& config = Config();
  const PostLevelWheels* wheel = nullptr;
  for (const PostLevelWheels& entry : config.postLevelsWheels) {
    if (entry.level_number == level) {
      wheel = &entry;
      break;
    }
  }
  bool free = wheel && wheel->is_free;
  if (!wheel) {
    // A wheel on a level without its own entry is borrowed, and always paid.
    std::vector<const PostLevelWheels*> paid;
    // Despite its name, `any` collects the free entries, which are used only when there is no paid
    // one. With level 3 free and level 5 paid, level 7 borrows the wheel of level 5.
    std::vector<const PostLevelWheels*> any;
    for (const PostLevelWheels& entry : config.postLevelsWheels) (entry.is_free ? any : paid).push_back(&entry);
    const auto& pool = paid.empty() ? any : paid;
    if (!pool.empty()) wheel = pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
    free = false;
  }
  if (!wheel) {
    engine::log::Error("ERROR: FortuneWheelManager: Configure(level = {0}) wheelLevelItem is NULL!", level);
    // A wheel that cannot be built goes away at once: the panel's buttons must not wait.
    m_open = true;
    // Hide raises its event only if m_open was set, so the flag goes up first even though the
    // wheel was never shown.
    Hide();
    return;
  }
  std::vector<WheelCell> cells;
  engine::Object* circle = Circle.get();
  engine::Object* cellTemplate = m_cellTemplate.get();
  const size_t n = wheel->gifts.size();
  for (size_t i = 0; i < n; ++i) {
    const WheelGiftData& data = wheel->gifts[i];
    std::shared_ptr<GiftConfig> gift = m_resources ? m_resources->GetGiftConfig(data.gift_id) : nullptr;
    if (!gift) {
      engine::log::Error(
          "FortuneWheelManager: the wheel of level {0} names \"{1}\", which the gift catalogue lacks; "
          "the wheel is not shown",
          level, data.gift_id);
      m_open = true;
      Hide();
      return;
    }
    cells.push_back({data.gift_id, data.weight, data.wheel_step_for_reward});
    // The middle of cell i: with 8 cells each spans 45 degrees, so cell 2 has the key 45 * 2.5 =
    // 112.5. The cell is placed at minus that angle, and turning the circle by plus the key brings
    // it to zero.
    const float key = 360.0F / static_cast<float>(n) * (static_cast<float>(i) + 0.5F);
    m_keys.push_back(key);
    if (circle && cellTemplate) {
      engine::Object* cell = world().Instantiate(*cellTemplate, circle);
      cell->SetActive(true);
      cell->name = fmt::format("Cell{0}", i);
      cell->transform().SetLocalEulerAngles({0.0F, 0.0F, -key});
      if (engine::Object* label = Child(*cell, "Label")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
          const auto* coins = dynamic_cast<const CoinsGiftConfig*>(gift.get());
          text->text = coins ? fmt::format("{:.0f}", coins->m_value) : gift->m_id;
        }
      }
      if (engine::Object* check = Child(*cell, "Check")) check->SetActive(false);
      m_cells.emplace_back(cell);
    }
  }
  m_draw.emplace(std::move(cells));
  m_isFree = free;
  m_open = true;
  object().SetActive(true);
  m_angle = 0.0F;
  if (circle) circle->transform().SetLocalEulerAngles({0.0F, 0.0F, 0.0F});
  if (engine::Object* icon = TurnButtonAdIcon.get()) icon->SetActive(!m_isFree);
  if (OmbrixAdsAnalytics* analytics = m_analytics.get()) {
    analytics->CustomEvent("wheel_show", AnalyticsParameters{{"index", m_spins + 1}}, AnalyticsType::AppMetrica);
  }
  RefreshButtons();
}

void FortuneWheelManager::TurnWheel() {
  if (!m_open || m_busy || m_spinning || !m_draw || m_spins >= SpinLimit()) return;
  OmbrixAdsManager* ads = m_ads.get();
  if (!m_isFree && (!ads || !ads->IsRewardedVideoAvailable())) {
    OnCantClaimEvent.Invoke();
    return;
  }
  m_busy = true;
  RefreshButtons();
  if (m_isFree) {
    Spin();
    return;
  }
  engine::Ref<FortuneWheelManager> self(this);
  // Runs from the first and the error callback alike. Once the spin has begun it changes nothing,
  // and m_busy is cleared later by Update or Award.
  auto release = [self] {
    if (FortuneWheelManager* m = self.get(); m && !m->m_spinning) {
      m->m_busy = false;
      m->RefreshButtons();
    }
  };
  OmbrixAdsManagerProxy::TryShowRewardedVideo(
      release, nullptr,
      [self] {
        // A wheel hidden during the video has no draw left, and Spin uses the draw without
        // checking it.
        if (FortuneWheelManager* m = self.get(); m && m->m_open) m->Spin();
      },
      [release](const AdsError&) { release(); }, kPlacement);
}

void FortuneWheelManager::Spin() {
  ++m_spins;
  m_won.clear();
  m_target = m_draw->Pick(m_spins, world().random().Value());
  if (!m_target) {
    Hide();
    return;
  }
  m_elapsed = 0.0F;
  // Drops the whole turns of the last spin. After a stop at 1912.5 the circle starts from 112.5;
  // with 5 full circles and a key of 22.5 it ends at 1822.5, a turn of 1710 degrees.
  m_startAngle = std::fmod(m_angle, 360.0F);
  m_finalAngle = m_keys[*m_target] + static_cast<float>(m_fullCircles) * 360.0F;
  m_spinning = true;
  OnSpinnedEvent.Invoke();
}

void FortuneWheelManager::Update() {
  if (!m_open) return;
  const float dt = world().time().deltaTime;
  if (m_spinning) {
    m_elapsed += dt;
    // Clamping makes t exactly 1 on the last frame, so the circle stops on m_finalAngle however
    // long that frame was.
    if (m_elapsed >= m_maxLerpRotationTime) {
      m_elapsed = m_maxLerpRotationTime;
      m_spinning = false;
    }
    const float t = m_maxLerpRotationTime > 0.0F ? m_elapsed / m_maxLerpRotationTime : 1.0F;
    // An easing curve whose speed is zero at both ends: t = 0.25 gives about 0.10, t = 0.5 gives
    // 0.5 and t = 1 gives 1.
    const float s = t * t * t * (t * (6.0F * t - 15.0F) + 10.0F);
    m_angle = m_startAngle + (m_finalAngle - m_startAngle) * s;
    if (engine::Object* circle = Circle.get()) circle->transform().SetLocalEulerAngles({0.0F, 0.0F, m_angle});
    if (engine::Object* pointer = m_pointer.get()) {
      float rock = 0.0F;
      if (m_spinning && m_pointerMoveTime > 0.0F) {
        // A triangle wave from 0 to 1 and back. With a move time of 0.2, both 0.05 and 0.15 give
        // 0.5 and the peak is at 0.1; on the last frame rock stays 0, so the pointer comes to
        // rest.
        const float l = std::fmod(m_elapsed, m_pointerMoveTime);
        const float h = m_pointerMoveTime * 0.5F;
        rock = l < h ? l / h : 1.0F - (l - h) / h;
      }
      pointer->transform().SetLocalEulerAngles({0.0F, 0.0F, m_pointerMoveAngle * rock});
    }
    if (!m_spinning) Award();
  }
  if (m_rewardTimer >= 0.0F) {
    m_rewardTimer -= dt;
    if (m_rewardTimer < 0.0F) {
      m_busy = false;
      if (!m_draw->AnyLeft() || m_spins >= SpinLimit()) {
        Hide();
        return;
      }
    }
  }
  // Adds up idle time on a paid wheel over all its spins, as only Configure sets it back to zero.
  if (!m_isFree && !m_busy && !m_spinning) m_closeTimer += dt;
  RefreshButtons();
}

void FortuneWheelManager::Award() {
  const size_t index = *m_target;
  const std::string gift = m_draw->cells()[index].gift;
  std::shared_ptr<GiftConfig> config = m_resources ? m_resources->GetGiftConfig(gift) : nullptr;
  // The gift is stored when the wheel stops on it; a refused write leaves it on the wheel.
  if (!config || !m_store.Grant(*config)) {
    if (OmbrixAdsManager* ads = m_ads.get()) ads->ShowNotification("Your gift could not be saved. Please try again.");
    // Gives the spin back: with a limit of 1, the count returns to 0 and the wheel can be turned
    // again.
    --m_spins;
    m_busy = false;
    return;
  }
  m_draw->Remove(index);
  m_won = gift;
  if (index < m_cells.size()) {
    if (engine::Object* cell = m_cells[index].get()) {
      if (engine::Object* check = Child(*cell, "Check")) check->SetActive(true);
      if (engine::Object* label = Child(*cell, "Label")) label->SetActive(false);
    }
  }
  if (OmbrixAdsAnalytics* analytics = m_analytics.get()) {
    AnalyticsParameters parameters{{"index", m_spins}};
    if (const auto* coins = dynamic_cast<const CoinsGiftConfig*>(config.get())) {
      parameters["value"] = coins->m_value;
    } else {
      parameters["value"] = config->m_id;
    }
    analytics->CustomEvent("wheel_collect", parameters, AnalyticsType::AppMetrica);
  }
  m_rewardTimer = m_showGiftDelay;
}

void FortuneWheelManager::RefreshButtons() {
  const bool canSpin =
      m_open && !m_busy && !m_spinning && m_rewardTimer < 0.0F && m_draw && m_draw->AnyLeft() && m_spins < SpinLimit();
  if (engine::Button* spin = TurnButton.get()) {
    spin->object().SetActive(canSpin);
    spin->interactable = canSpin;
    spin->onClick.AddUnique(this, [this] { TurnWheel(); });
  }
  if (engine::Text* label = m_spinButtonText.get()) label->text = m_spins == 0 ? "SPIN!" : "SPIN AGAIN!";
  // A free wheel never shows the close button; it goes away by itself when the gifts or the spins
  // run out.
  const bool canClose = m_open && !m_isFree && !m_busy && !m_spinning && m_rewardTimer < 0.0F &&
                        m_closeTimer >= m_CloseButtonAppearanceDelay;
  if (engine::Button* close = m_CloseButton.get()) {
    close->object().SetActive(canClose);
    close->interactable = canClose;
    close->onClick.AddUnique(this, [this] { OnHideButtonClicked(); });
  }
}

// A cell counts as won once the draw has it off the wheel. The text stays empty when the cell or
// its label is missing.
std::vector<FortuneWheelManager::CellView> FortuneWheelManager::Cells() const {
  std::vector<CellView> out;
  if (!m_draw) return out;
  for (size_t i = 0; i < m_draw->cells().size(); ++i) {
    CellView view{m_draw->cells()[i].gift, "", !m_draw->cells()[i].onWheel};
    if (i < m_cells.size()) {
      if (engine::Object* cell = m_cells[i].get()) {
        if (engine::Object* label = Child(*cell, "Label")) {
          if (auto* text = label->GetComponent<engine::Text>()) view.text = text->text;
        }
      }
    }
    out.push_back(view);
  }
  return out;
}

void FortuneWheelManager::Hide() {
  // The old flag is kept because the event must wait until the state is cleared: a listener that
  // configures the next wheel from it is then not undone here.
  const bool wasOpen = m_open;
  m_open = false;
  m_spinning = false;
  m_busy = false;
  m_rewardTimer = -1.0F;
  ClearCells();
  object().SetActive(false);
  // Raised once per wheel, however it went away.
  if (wasOpen) OnDisapearanceEvent.Invoke();
}

}  // namespace game
