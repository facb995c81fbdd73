/*
 * Runs the workshop room on screen: it wires the buttons to the economy's upgrades, gives those
 * upgrades hooks that redraw the room, and moves the camera in and out. Inject and Awake connect
 * services and controls, and OnEnable then installs the hooks, draws the offers, fills the room
 * and starts the entry glide. What takes time is only recorded by ShowNotice, Glide and
 * ShowCharacter; Update counts it down and finishes it. Leaving works the same way: Leave starts a
 * glide marked as leaving, and Update hides the module once that glide is over.
 */
#include "game/workshop/workshop_view.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/modules/modules_controller.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/user.h"
#include "game/collection/equip_item_album_command.h"
#include "game/rewards/haptic.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/workshop/cash_machine_view.h"
#include "game/workshop/income_counter.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_economy.h"
#include "game/workshop/workshop_price_panel.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WorkshopView)

namespace {

constexpr const char* kSaveFailedText = "The workshop could not be saved; nothing was changed. Try again shortly.";
constexpr const char* kDiskFullText = "The workshop cannot be saved: disk full. Nothing was changed.";
constexpr float kSaveFailedSeconds = 3.0F;
constexpr float kNoticeSeconds = 2.0F;

// The handler is registered under its owner, which lets RemoveClick take it off again without
// keeping the function. A reference without a button is skipped.
void OnClick(const engine::Ref<engine::Button>& button, const void* owner, std::function<void()> action) {
  if (engine::Button* b = button.get()) b->onClick.AddUnique(owner, std::move(action));
}

void RemoveClick(const engine::Ref<engine::Button>& button, const void* owner) {
  if (engine::Button* b = button.get()) b->onClick.RemoveOwner(owner);
}

// Shows the entry of `level` (1-based) of a per-level list; the last entry stands for
// every level beyond.
void ShowLevel(const std::vector<engine::Ref<engine::Object>>& models, int level) {
  // With no models the upper bound of the clamp below would be 0, under its lower bound of 1,
  // which std::clamp does not allow.
  if (models.empty()) return;
  // With three models, level 2 shows index 1, level 5 shows index 2 and level 0 shows index 0.
  const size_t shown = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(models.size())) - 1);
  for (size_t i = 0; i < models.size(); ++i) {
    if (engine::Object* o = models[i].get()) o->SetActive(i == shown);
  }
}

// Eases in and out: 0.25 gives about 0.156, 0.5 gives 0.5. The clamp holds the result at 1 when
// the last frame runs past the glide's end.
float SmoothStep(float t) {
  t = std::clamp(t, 0.0F, 1.0F);
  return t * t * (3.0F - 2.0F * t);
}

}  // namespace

// Each service is optional and may stay null, so the methods test the pointer before use or rely
// on a caller that did.
void WorkshopView::Inject(engine::Container& container) {
  m_economy = container.Optional<WorkshopEconomy>();
  m_analytics = container.Optional<OmbrixAdsAnalytics>();
  m_modules = container.Optional<ModulesController>();
  m_prefs = container.Optional<engine::PlayerPrefs>();
  if (m_economy) {
    // A change that could not be stored was undone; the player is told once per run of
    // failures, on the room's notice.
    m_economy->Saver().OnSaveFailed([this] {
      const bool full = m_prefs && m_prefs->lastWriteFailure() == engine::WriteFailure::DiskFull;
      ShowNotice(full ? kDiskFullText : kSaveFailedText, kSaveFailedSeconds);
    });
  }
  if (auto* factory = container.Optional<EquipItemAlbumCommand::Factory>()) {
    // Without a factory m_equip stays empty, and WorkshopUpgrades then equips through the user
    // directly.
    m_equip = [factory](const std::string& oldId, const std::string& newId) {
      factory->Create(oldId, newId)->Execute();
    };
  }
}

// The handlers look at m_economy when the click comes, so the buttons can be wired even when there
// is no economy.
void WorkshopView::Awake() {
  if (WorkshopPricePanel* p = m_roomPanel.get()) {
    OnClick(p->m_button, this, [this] {
      if (m_economy) m_economy->Upgrades().UpWorkshopLevel();
    });
  }
  if (WorkshopPricePanel* p = m_cashMachinePanel.get()) {
    OnClick(p->m_button, this, [this] {
      if (m_economy) m_economy->Upgrades().UpdateCashMachine();
    });
  }
  if (WorkshopPricePanel* p = m_workersPanel.get()) {
    OnClick(p->m_button, this, [this] {
      if (m_economy) m_economy->Upgrades().UpgradeCharacters();
    });
  }
  OnClick(m_coefficientButton, this, [this] {
    if (m_economy) m_economy->Upgrades().UpgradeRewardCoefficient();
  });
  OnClick(m_returnButton, this, [this] { Leave(); });
  OnClick(m_tapArea, this, [this] {
    // Taps do nothing while the camera glides, so a boost cannot start during the entry or the way
    // out.
    if (IncomeCounter* counter = m_incomeCounter.get(); counter && !m_gliding) counter->ActivateBoost();
  });
  if (IncomeCounter* counter = m_incomeCounter.get()) {
    counter->onCharacterSpeed = [this](float v) { ChangeCharacterSpeed(v); };
  }
  if (CashMachineView* cash = m_cashMachine.get()) {
    cash->changeUiVisible = [this](bool v) { ChangeUiVisible(v); };
    cash->notify = [this](const std::string& text) { ShowNotice(text, kNoticeSeconds); };
  }
}

void WorkshopView::OnDestroy() {
  for (const auto* panel : {&m_roomPanel, &m_cashMachinePanel, &m_workersPanel}) {
    if (WorkshopPricePanel* p = panel->get()) RemoveClick(p->m_button, this);
  }
  RemoveClick(m_coefficientButton, this);
  RemoveClick(m_returnButton, this);
  RemoveClick(m_tapArea, this);
  // The hooks capture this view, so the economy must not keep them after it is gone.
  if (m_economy) m_economy->SetHooks({});
}

// Needs m_economy to be set; OnEnable checks it first. The coefficientUp hook is left empty, since
// CheckPrise already rewrites that track's label after an upgrade.
void WorkshopView::SetHooks() {
  // A video can end after the view was destroyed. m_life goes with the view, so the expired weak
  // pointer tells the callback to drop the reward instead of running it.
  const std::weak_ptr<char> life = m_life;
  WorkshopUpgrades::Hooks hooks;
  hooks.roomLevelUp = [this] { ShowModels(); };
  hooks.cashMachineLevelUp = [this] { ShowModels(); };
  hooks.checkPrise = [this] { CheckPrise(); };
  hooks.refitCamera = [this] {
    // The level has already been raised when this runs, so ShotPosition gives the new level's
    // shot; the camera starts from where it stands, without a jump.
    Glide(m_camera.get() ? m_camera->transform().position() : ShotPosition(), ShotPosition(), false);
  };
  hooks.showCharacter = [this](const std::shared_ptr<CharacterItem>& item, float delay) {
    ShowCharacter(item->Id(), delay);
  };
  hooks.popCharacter = [this] {
    // The appearance effect on one character on screen: it pops in again.
    const std::vector<std::string> visible = VisibleCharacters();
    // A delay of 0 hides the character now and lets the next Update bring it back.
    if (!visible.empty()) ShowCharacter(visible.front(), 0.0F);
  };
  hooks.vibrate = [this] {
    if (m_economy && m_economy->Profile().GetUserModel().VibrationEnabled) Haptic::Vibrate(25);
  };
  hooks.requestVideo = [life](const std::string& placement, std::function<void()> onSuccess) {
    OmbrixAdsManagerProxy::TryShowRewardedVideo(
        {}, {},
        [life, onSuccess = std::move(onSuccess)] {
          if (!life.expired()) onSuccess();
        },
        {}, placement);
  };
  hooks.analytics = [this](const std::string& name, const nlohmann::ordered_json& parameters) {
    if (m_analytics) m_analytics->CustomEvent(name, parameters);
  };
  hooks.equip = m_equip;
  m_economy->SetHooks(std::move(hooks));
  m_economy->SetVideoAvailability(
      [] { return OmbrixAdsManager::Instance && OmbrixAdsManager::Instance->IsRewardedVideoAvailable(); });
}

// The offers are drawn before CheckPrise, because the panels show which tracks carry one. Without
// an economy the room only counts as shown: nothing is filled in and no glide starts.
void WorkshopView::OnEnable() {
  m_isShowed = true;
  m_leaving = false;
  if (!m_economy) return;
  SetHooks();
  if (engine::Random* random = m_economy->Random()) m_economy->Status().RandomRewardButton(*random);
  ShowModels();
  ShowCharacters();
  ChangeUiVisible(true);
  CheckPrise();
  // Written only while the flag is not yet positive, so later visits do not store it again.
  if (m_prefs && m_prefs->GetInt(kWorkshopWasShownKey, 0) <= 0) m_prefs->SetInt(kWorkshopWasShownKey, 1);
  // The periodic reward sits beside the room, once that feature is loaded.
  if (m_modules && m_modules->GetModule(kPeriodicRewardModule)) m_modules->ShowModule(kPeriodicRewardModule);
  // With the default offset, a shot at (0, 2, 0) makes the camera start at (0, 5, -6).
  Glide(ShotPosition() + m_entryOffset, ShotPosition(), false);
}

// A glide cut short here leaves the camera where it is. Characters still waiting are dropped, as
// ShowCharacters queues them anew on the next entry.
void WorkshopView::OnDisable() {
  m_isShowed = false;
  m_gliding = false;
  m_pending.clear();
}

void WorkshopView::Leave() {
  // Glide sets m_leaving, so a second click on the return button during the way back changes
  // nothing.
  if (!m_isShowed || m_leaving) return;
  // The interface goes first; the room stays on screen while the camera glides back (the
  // lobby's bomb grows back along the glide), and the module hides when it ends.
  if (m_modules && m_modules->GetModule(kModuleName)) m_modules->HideUIModule(kModuleName);
  if (m_modules && m_modules->GetModule(kPeriodicRewardModule)) m_modules->HideModule(kPeriodicRewardModule);
  Glide(m_camera.get() ? m_camera->transform().position() : ShotPosition(), ShotPosition() + m_entryOffset, true);
}

engine::Vec3 WorkshopView::ShotPosition() const {
  // Without shots or an economy the camera's present position serves as the shot.
  if (m_cameraShots.empty() || !m_economy) return m_camera.get() ? m_camera->transform().position() : engine::Vec3{};
  const int level = m_economy->Record().GetWorkshopData().Level().Value();
  const size_t shot = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(m_cameraShots.size())) - 1);
  const engine::Object* o = m_cameraShots[shot].get();
  return o ? o->transform().position() : engine::Vec3{};
}

// Replaces a glide already running, as there is one set of glide fields; the ICameraRigBlend
// getters report from the same fields. The clock runs even without a camera object, so leaving
// still ends and hides the module.
void WorkshopView::Glide(engine::Vec3 from, engine::Vec3 to, bool leaving) {
  m_glideFrom = from;
  m_glideTo = to;
  m_glideT = 0;
  m_gliding = true;
  m_leaving = leaving;
  if (engine::Object* camera = m_camera.get()) camera->transform().SetPosition(from);
}

// A new notice replaces the text of the one on screen and restarts its time. m_lastNotice keeps
// the text after the notice is hidden.
void WorkshopView::ShowNotice(const std::string& text, float seconds) {
  m_lastNotice = text;
  m_noticeLeft = seconds;
  if (engine::Text* t = m_noticeText.get()) t->text = text;
  if (engine::Object* o = m_notice.get()) o->SetActive(true);
}

void WorkshopView::Update() {
  const float dt = world().time().deltaTime;
  if (m_noticeLeft > 0) {
    m_noticeLeft -= dt;
    if (m_noticeLeft <= 0) {
      if (engine::Object* o = m_notice.get()) o->SetActive(false);
    }
  }
  if (m_gliding) {
    m_glideT += dt;
    // A duration of 0 or less goes straight to the end and avoids the division. With 0.6 s, 0.15 s
    // into the glide is a quarter of the time but only about 0.156 of the way.
    const float t = m_glideSeconds > 0 ? SmoothStep(m_glideT / m_glideSeconds) : 1.0F;
    if (engine::Object* camera = m_camera.get()) {
      camera->transform().SetPosition(m_glideFrom + (m_glideTo - m_glideFrom) * t);
    }
    if (m_glideT >= m_glideSeconds) {
      m_gliding = false;
      if (m_leaving) {
        // Cleared before the module is hidden, so the end of the glide is handled once.
        m_leaving = false;
        if (m_modules && m_modules->GetModule(kModuleName)) {
          m_modules->HideModule(kModuleName);
        } else {
          // With no module to hide, the room switches off its own object.
          object().SetActive(false);
        }
        // The room has just been hidden, so no waiting character may be switched on in this frame.
        return;
      }
    }
  }
  // Entries are erased while looping: erase returns the next one, so the iterator advances by hand
  // only for characters that still wait.
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    it->delay -= dt;
    if (it->delay > 0) {
      ++it;
      continue;
    }
    // An id without an object is dropped from the queue as well, so it cannot stay there forever.
    if (engine::Object* o = CharacterObject(it->id)) {
      o->SetActive(true);
      o->transform().SetLocalScale(engine::Vec3{1.0F});
    }
    it = m_pending.erase(it);
  }
}

void WorkshopView::CheckPrise() {
  if (!m_economy) return;
  const WorkshopStatusManager& s = m_economy->Status();
  const WorkshopData& d = m_economy->Record().GetWorkshopData();
  if (WorkshopPricePanel* p = m_roomPanel.get()) {
    p->Show(s.WorkshopPrice(), d.Level().Value(), s.IsRewardVideoWorkshop(), s.IsCanUpgradeWorkshop());
  }
  if (WorkshopPricePanel* p = m_cashMachinePanel.get()) {
    p->Show(s.CashMachinePrice(), d.CashMachine.Level, s.IsRewardedVideoCashMachine(), s.IsCanUpgradeCashMachine());
  }
  if (WorkshopPricePanel* p = m_workersPanel.get()) {
    p->Show(s.CharactersPrice(), d.LevelCharacters().Value(), s.IsRewardedVideoCharacters(),
            s.IsCanUpgradeCharacters());
  }
  if (engine::Text* t = m_coefficientText.get()) t->text = "LVL " + std::to_string(d.LevelCoefficient().Value());
  // The income settings are updated before the counter refreshes, so that it works from the new
  // levels.
  m_economy->Calculation().UpdateSetting();
  if (IncomeCounter* counter = m_incomeCounter.get()) {
    counter->RefreshIncomeCounter();
    ChangeCharacterSpeed(counter->BoostModifier());
  }
}

void WorkshopView::ChangeUiVisible(bool visible) {
  if (engine::Object* hud = m_hud.get()) hud->SetActive(visible);
}

// Only stores the value; characterSpeed() hands it out.
void WorkshopView::ChangeCharacterSpeed(float value) {
  m_characterSpeed = value;
}

void WorkshopView::ShowModels() {
  if (!m_economy) return;
  const WorkshopData& d = m_economy->Record().GetWorkshopData();
  ShowLevel(m_roomModels, d.Level().Value());
  ShowLevel(m_cashMachineModels, d.CashMachine.Level);
}

// Matches the object's name against the character id and returns null when the room has no such
// object.
engine::Object* WorkshopView::CharacterObject(const std::string& id) const {
  for (const auto& ref : m_characters) {
    if (engine::Object* o = ref.get(); o && o->name == id) return o;
  }
  return nullptr;
}

void WorkshopView::ShowCharacter(const std::string& id, float delay) {
  engine::Object* o = CharacterObject(id);
  if (!o) {
    engine::log::Warning("WorkshopView: the room has no character \"{0}\"; it is skipped", id);
    return;
  }
  // Hidden first, so that a character already on screen visibly appears again when its delay ends.
  o->SetActive(false);
  // An earlier wait for the same id is removed, so the newest delay counts and the character is
  // queued once.
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [&](const auto& p) { return p.id == id; }),
                  m_pending.end());
  m_pending.push_back({id, delay});
}

// Needs m_economy to be set, which OnEnable has checked.
void WorkshopView::ShowCharacters() {
  // Every entry starts from an empty room, so a character never appears twice.
  m_pending.clear();
  for (const auto& ref : m_characters) {
    if (engine::Object* o = ref.get()) o->SetActive(false);
  }
  const auto owned = m_economy->Profile().GetItems<CharacterItem>();
  // The first character appears after 0.2 s and the third after 0.6 s, the same spacing AfterGrant
  // uses. An owned character without an object in the room still uses up its place, which leaves a
  // gap.
  for (size_t i = 0; i < owned.size(); ++i) ShowCharacter(owned[i]->Id(), 0.2F * static_cast<float>(i + 1));
}

// Characters still waiting for their delay are inactive and so left out. The order is that of
// m_characters, not the order of appearance.
std::vector<std::string> WorkshopView::VisibleCharacters() const {
  std::vector<std::string> ids;
  for (const auto& ref : m_characters) {
    if (const engine::Object* o = ref.get(); o && o->activeSelf()) ids.push_back(o->name);
  }
  return ids;
}

}  // namespace game
