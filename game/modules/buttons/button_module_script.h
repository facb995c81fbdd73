#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/module_class.h"

namespace game {

class User;

/// A button on the bomb, in one of two kinds:
///
/// - A tap button (kind Button). Its looks are the children of `partStates`, shown one at a
///   time; each press hides the current look and shows the next, and the press that hides
///   the last one completes the module. A button with n looks thus needs n presses, plus
///   one more when it starts `covered` (the first press only opens the cover).
/// - A hold button (kind HoldButton, `haveToHold`). It completes when a press that started
///   on it is released after more than `timeToHold` seconds; a shorter hold only fails the
///   module, which costs nothing and lets the player try again. While it is held the countdown
///   keeps running, its ring fills through
///   the material property "_Cutoff", the read-out counts the seconds with one decimal and
///   the hold sound rises in pitch.
class ButtonModuleScript : public ModuleClass {
  DEFUSE_COMPONENT(ButtonModuleScript)

 public:
  /// The material property the progress ring is driven through.
  static constexpr const char* kCutoffProperty = "_Cutoff";
  /// What the read-out of a hold button shows once it has been held long enough.
  static constexpr const char* kHeldLongEnoughText = "OK";

  // ---- scene data ---------------------------------------------------------------------------
  /// Its children are the button's successive looks.
  engine::Ref<engine::Object> partStates;
  /// Look of the pressed or used button (optional).
  engine::Ref<engine::Object> usedState;
  /// Takes the button's colour as its start colour (optional).
  engine::Ref<engine::ParticleSystem> pressParticles;
  /// Flashed for half a second when the hold time is reached (optional).
  engine::Ref<engine::Object> completionEffect;
  /// A ring or bar whose "_Cutoff" shows the hold progress (optional).
  engine::Ref<engine::MeshRenderer> holdProgressionBar;
  /// The instruction card's text for a hold button ("RED" …).
  std::string colorName;
  bool haveToHold = false;
  float timeToHold = 2.0F;
  bool covered = false;
  /// Receives the trigger "Open" when the cover is lifted.
  engine::Ref<engine::Animator> coverAnimator;
  /// The seconds read-out of a hold button.
  engine::Ref<engine::TextMesh> holdingTimeTxt;
  /// [0] the cap, whose colour is the button's colour; [1] the pressed cap, recoloured.
  std::vector<engine::Ref<engine::MeshRenderer>> materialsToChangeColor;
  /// The looping hold sound.
  engine::Ref<engine::AudioSource> holdButtonAudio;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("partStates", &ButtonModuleScript::partStates)("usedState", &ButtonModuleScript::usedState)(
        "pressParticles", &ButtonModuleScript::pressParticles)("completionEffect",
                                                               &ButtonModuleScript::completionEffect)(
        "holdProgressionBar", &ButtonModuleScript::holdProgressionBar)("colorName", &ButtonModuleScript::colorName)(
        "haveToHold", &ButtonModuleScript::haveToHold)("timeToHold", &ButtonModuleScript::timeToHold)(
        "covered", &ButtonModuleScript::covered)("coverAnimator", &ButtonModuleScript::coverAnimator)(
        "holdingTimeTxt", &ButtonModuleScript::holdingTimeTxt)(
        "materialsToChangeColor", &ButtonModuleScript::materialsToChangeColor)("holdButtonAudio",
                                                                               &ButtonModuleScript::holdButtonAudio);
  }

  // ---- state ------------------------------------------------------------------------------------
  /// The looks, in child order.
  std::vector<engine::Ref<engine::Object>> partState;
  /// Presses still needed.
  int numberOfTapsNeeded = 1;
  /// The button's colour, read from the cap when the button is created.
  engine::Color imageColor = engine::Color::White();
  /// Seconds of the current hold, advanced frame by frame (the read-out and the ring).
  float holdingTime = 0.0F;
  /// A hold longer than timeToHold has ended.
  bool holdedCorrectly = false;
  /// The hold time has been reached once; the "OK" read-out and the effect are not repeated.
  bool ready = false;

  // ---- engine hooks -----------------------------------------------------------------------------
  void Inject(engine::Container& container) override;
  void Awake() override;
  /// A tap button follows the common per-frame rules; a hold button reads presses and
  /// releases itself instead of taps.
  void Update() override;
  void OnDisable() override;

  // ---- module operations ---------------------------------------------------------------------------
  void Interact(engine::Object& hit) override;
  void DeactivateModule() override;
  void ResetModule() override;
  [[nodiscard]] ModuleLooks GetLooks() const override;
  /// A hold button is held until its read-out says it was held long enough; a tap button
  /// is tapped until its last look is gone.
  [[nodiscard]] SolveHint GetSolveHint() const override;

  /// A press of a tap button, or the end of a hold.
  void Use();
  /// The hold button's press and release handling, then its feedback.
  void HoldVerification();
  void HoldingButton(bool isHolding);
  void UpdateHoldingFeedback();
  void PlayCompletionEffect();
  /// The children of `partStates`, in order.
  [[nodiscard]] std::vector<engine::Object*> GetPartStates() const;
  void CreateInteractionArray();

  /// The profile whose sound switch gates the hold sound (injected; tests set it).
  void SetUser(User* user) { m_user = user; }
  /// True while a press that started on this button is held.
  [[nodiscard]] bool IsBeingHeld() const { return m_pressStarted; }
  /// The text the seconds read-out shows.
  [[nodiscard]] std::string HoldingTimeText() const;

 private:
  [[nodiscard]] engine::MeshRenderer* PressedCap() const;
  void SetPressedCapColor(engine::Color color);
  [[nodiscard]] engine::Color ReleasedCapColor() const;
  void ShowLook(int index, bool visible);
  /// Every press needed again and only the first look shown, as when the button is created.
  void ShowAllPressesNeeded();
  void SetHoldingTimeText(const std::string& text);
  /// Ends a hold in progress without judging it (the module was stopped or disabled).
  void AbandonHold();
  [[nodiscard]] bool SoundOn() const;
  /// True when the first thing under the pointer is this button.
  [[nodiscard]] bool PressIsOnButton(engine::Vec2 pointer) const;
  engine::Routine FlashCompletionEffect();

  User* m_user = nullptr;
  bool m_pressStarted = false;
  bool m_pressByTouch = false;
  double m_pressStartTime = 0.0;
};

}  // namespace game
