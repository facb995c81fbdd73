#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/levels/input/i_camera_rig_blend.h"

namespace engine {
class Button;
class Object;
class PlayerPrefs;
class Text;
}  // namespace engine

namespace game {

class CashMachineView;
class CharacterItem;
class EquipItemAlbumCommand;
class IncomeCounter;
class ModulesController;
class OmbrixAdsAnalytics;
class User;
class WorkshopEconomy;
class WorkshopPricePanel;

/// The workshop room, the environment of the "Workshop" module: shown, it glides its
/// camera from the entry pose to the shot of the room's level, chooses the rewarded
/// offers, shows the models of the room's and the cash machine's levels, the owned
/// characters (popping in 0.2 s apart) and the price panels; its buttons run the
/// upgrades; a tap on the bare room (the tap area, under every other control) starts a
/// boost; the return button glides back and hides the module. It is the camera rig the
/// lobby's bomb follows while it shrinks onto the table.
class WorkshopView : public engine::Component, public ICameraRigBlend {
  DEFUSE_COMPONENT(WorkshopView)

 public:
  static constexpr const char* kModuleName = "Workshop";
  static constexpr const char* kWorkshopWasShownKey = "workshop_was_shown";
  static constexpr const char* kPeriodicRewardModule = "PeriodicReward";

  /// One model per room level (the last one stands for every level beyond).
  std::vector<engine::Ref<engine::Object>> m_roomModels;
  std::vector<engine::Ref<engine::Object>> m_cashMachineModels;
  /// The characters of the room, each named by its character id.
  std::vector<engine::Ref<engine::Object>> m_characters;
  engine::Ref<WorkshopPricePanel> m_roomPanel;
  engine::Ref<WorkshopPricePanel> m_cashMachinePanel;
  engine::Ref<WorkshopPricePanel> m_workersPanel;
  engine::Ref<engine::Button> m_coefficientButton;
  engine::Ref<engine::Text> m_coefficientText;
  engine::Ref<engine::Button> m_returnButton;
  /// The bare room: a full-screen control under all the others.
  engine::Ref<engine::Button> m_tapArea;
  engine::Ref<engine::Object> m_hud;
  /// The room's notice (what the cash machine and a failed save tell the player).
  engine::Ref<engine::Object> m_notice;
  engine::Ref<engine::Text> m_noticeText;
  engine::Ref<IncomeCounter> m_incomeCounter;
  engine::Ref<CashMachineView> m_cashMachine;
  /// The camera and its shot per room level (the last one beyond).
  engine::Ref<engine::Object> m_camera;
  std::vector<engine::Ref<engine::Object>> m_cameraShots;
  /// Where the glide starts from, relative to the level's shot.
  engine::Vec3 m_entryOffset{0.0F, 3.0F, -6.0F};
  float m_glideSeconds = 0.6F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_roomModels", &WorkshopView::m_roomModels)("m_cashMachineModels", &WorkshopView::m_cashMachineModels)(
        "m_characters", &WorkshopView::m_characters)("m_roomPanel", &WorkshopView::m_roomPanel)(
        "m_cashMachinePanel", &WorkshopView::m_cashMachinePanel)("m_workersPanel", &WorkshopView::m_workersPanel)(
        "m_coefficientButton", &WorkshopView::m_coefficientButton)(
        "m_coefficientText", &WorkshopView::m_coefficientText)("m_returnButton", &WorkshopView::m_returnButton)(
        "m_tapArea", &WorkshopView::m_tapArea)("m_hud", &WorkshopView::m_hud)("m_notice", &WorkshopView::m_notice)(
        "m_noticeText", &WorkshopView::m_noticeText)("m_incomeCounter", &WorkshopView::m_incomeCounter)(
        "m_cashMachine", &WorkshopView::m_cashMachine)("m_camera", &WorkshopView::m_camera)(
        "m_cameraShots", &WorkshopView::m_cameraShots)("m_entryOffset", &WorkshopView::m_entryOffset)(
        "m_glideSeconds", &WorkshopView::m_glideSeconds);
  }

  void Inject(engine::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  /// Refreshes the three price panels and the coefficient's, then the income and the
  /// counter.
  void CheckPrise();
  void ChangeUiVisible(bool visible);
  void ChangeCharacterSpeed(float value);
  /// Shows `text` on the room's notice for `seconds`.
  void ShowNotice(const std::string& text, float seconds);
  [[nodiscard]] const std::string& lastNotice() const { return m_lastNotice; }
  /// Starts the glide back and hides the module when it ends.
  void Leave();

  [[nodiscard]] bool IsShowed() const { return m_isShowed; }
  /// The ids of the characters on screen now.
  [[nodiscard]] std::vector<std::string> VisibleCharacters() const;
  [[nodiscard]] float characterSpeed() const { return m_characterSpeed; }

  // ICameraRigBlend
  [[nodiscard]] bool HasRig() const override { return m_camera.get() != nullptr; }
  [[nodiscard]] bool IsBlending() const override { return m_gliding; }
  [[nodiscard]] float TimeInBlend() const override { return m_glideT; }
  [[nodiscard]] float BlendDuration() const override { return m_glideSeconds; }

 private:
  struct PendingCharacter {
    std::string id;
    float delay;
  };

  void SetHooks();
  void ShowModels();
  void ShowCharacters();
  void ShowCharacter(const std::string& id, float delay);
  void Glide(engine::Vec3 from, engine::Vec3 to, bool leaving);
  [[nodiscard]] engine::Vec3 ShotPosition() const;
  engine::Object* CharacterObject(const std::string& id) const;

  WorkshopEconomy* m_economy = nullptr;
  OmbrixAdsAnalytics* m_analytics = nullptr;
  ModulesController* m_modules = nullptr;
  engine::PlayerPrefs* m_prefs = nullptr;
  std::function<void(const std::string&, const std::string&)> m_equip;
  bool m_isShowed = false;
  bool m_gliding = false;
  bool m_leaving = false;
  float m_glideT = 0;
  engine::Vec3 m_glideFrom{};
  engine::Vec3 m_glideTo{};
  float m_characterSpeed = 1;
  std::string m_lastNotice;
  float m_noticeLeft = 0;
  std::vector<PendingCharacter> m_pending;
  std::shared_ptr<char> m_life = std::make_shared<char>();
};

}  // namespace game
