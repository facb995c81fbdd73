/*
 * Runs a gauge that fills while its button is held, drains when it is let go and completes when
 * full. Update starts the module and then polls the pointer; a press or release goes through
 * HoldingButton, which takes or gives back the host's hold and restarts the FillBar routine. That
 * routine moves `holdingTime` frame by frame and has SetAnimation draw it. `m_holding` records
 * that this gauge has the hold, and each way out (release, completion, deactivation, disabling,
 * destruction, reset) must clear it and give the hold back once.
 */
#include "game/modules/mechanical/pressure_meter_module.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(PressureMeterModule)

namespace {

const engine::Color kLampGrey{0.5F, 0.5F, 0.5F, 1.0F};
const engine::Color kLampGreen{0.0F, 1.0F, 0.0F, 1.0F};

std::string Upper(std::string text) {
  // The parameter is an unsigned char because std::toupper is undefined for negative values, which
  // a plain char can have for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

void PressureMeterModule::Awake() {
  ModuleClass::Awake();
  // The full size and place are read before the SetAnimation call below, which shrinks the bar to
  // a sliver; read later, the sliver would be taken for the full bar.
  if (engine::Object* bar = fillBar.get()) {
    fillBarOriginalSize = bar->transform().localScale().y;
    fillBarOriginalPosition = bar->transform().localPosition().y;
  }
  // Keeps the divisions in SetAnimation and Fill away from zero, so it has to come before the
  // first drawing.
  totalHoldingTime = std::max(totalHoldingTime, 0.01F);
  SetLamp(kLampGrey);
  if (button) SetInteractionArray({button.get()});
  SetAnimation(holdingTime);
  const engine::TextMesh* printed = labelText.get();
  if (!printed || Upper(printed->text) != Upper(pressureLabel)) {
    // Content the validator refuses, loaded anyway: the card and the gauge disagree.
    const engine::Object* top = &object();
    while (top->parent() != nullptr) top = top->parent();
    engine::log::Error("PressureMeter: bomb {0} module {1} prints \"{2}\" but its card shows \"{3}\"", top->name,
                       object().name, printed ? printed->text : std::string(), Upper(pressureLabel));
  }
}

// Starting and reading input fall in different frames: an inactive module is only started here.
// When play stops or the instructions open, the active module is deactivated, which also ends a
// hold, and it is started again once the gauge is workable.
void PressureMeterModule::Update() {
  const IModuleHost* h = host();
  const bool workable = IsPlaying() && !h->inGameInstructions();
  if (moduleActive) {
    if (workable) {
      HoldVerification();
    } else {
      DeactivateModule();
    }
    return;
  }
  if (!completed && workable) StartModule();
}

// Reads the mouse only while there are no touches, and otherwise only the first touch. A hold
// begins when the ray hits the button itself and no module has the input; it ends wherever the
// pointer is by then. `m_holdByTouch` keeps a mouse release from ending a touch hold, and the
// reverse.
void PressureMeterModule::HoldVerification() {
  IModuleHost* h = host();
  if (!h) return;
  const engine::Input& input = world().input();
  engine::Object* target = button.get();
  if (input.touchCount() == 0) {
    if (input.GetMouseButtonDown(0) && !m_holding && !h->holdingModule() && target) {
      const auto hit = RaycastFromScreen(engine::Vec3(input.mousePosition(), 0.0F));
      if (hit && hit->object == target) {
        clickStarted = true;
        m_holding = true;
        m_holdByTouch = false;
        HoldingButton(true);
      }
    }
    if (input.GetMouseButtonUp(0) && m_holding && !m_holdByTouch) {
      clickStarted = false;
      m_holding = false;
      HoldingButton(false);
    }
    return;
  }
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began && !m_holding && !h->holdingModule() && target) {
    const auto hit = RaycastFromScreen(engine::Vec3(touch.position, 0.0F));
    if (hit && hit->object == target) {
      touchstarted = true;
      m_holding = true;
      m_holdByTouch = true;
      HoldingButton(true);
    }
  } else if (m_holding && m_holdByTouch &&
             (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
    touchstarted = false;
    m_holding = false;
    HoldingButton(false);
  }
}

void PressureMeterModule::HoldingButton(bool isHolding) {
  // The countdown stands still while the button is held.
  HoldModule(isHolding);
  if (engine::Object* normal = buttonNormalState.get()) normal->SetActive(!isHolding);
  if (engine::Object* pressed = buttonPressedState.get()) pressed->SetActive(isHolding);
  filling = false;
  // Stops the previous FillBar, so that a filling and a draining routine never change
  // `holdingTime` together.
  StopAllRoutines();
  if (!completed) StartRoutine(FillBar(isHolding));
}

engine::Routine PressureMeterModule::FillBar(bool increase) {
  filling = true;
  while (true) {
    co_await engine::EndOfFrame{};
    if (!filling) co_return;
    const float step = world().time().deltaTime;
    holdingTime += increase ? step : -step;
    if (holdingTime <= 0.0F) {
      holdingTime = 0.0F;
      // An empty gauge is still drawn once below; the routine then ends at the `filling` check in
      // the next frame.
      filling = false;
    } else if (holdingTime >= totalHoldingTime) {
      holdingTime = totalHoldingTime;
      filling = false;
      SetAnimation(holdingTime);
      CompletedModule();
      co_return;
    }
    SetAnimation(holdingTime);
  }
}

void PressureMeterModule::SetAnimation(float time) {
  const float fraction = std::clamp(time / totalHoldingTime, 0.0F, 1.0F);
  if (engine::Object* bar = fillBar.get()) {
    // The bar grows upwards from its bottom edge; a sliver stays when empty.
    const float scale = fillBarOriginalSize * std::max(fraction, 0.01F);
    engine::Transform& t = bar->transform();
    const engine::Vec3 s = t.localScale();
    t.SetLocalScale({s.x, scale, s.z});
    const engine::Vec3 p = t.localPosition();
    // Moves the centre down by half the height lost, so the bottom edge stays put. For a unit-high
    // mesh centred on its origin, with full height 2 at y 0: half full gives height 1 at y -0.5,
    // and the bottom is at -1 both times.
    t.SetLocalPosition({p.x, fillBarOriginalPosition - 0.5F * (fillBarOriginalSize - scale), p.z});
  }
  if (engine::TextMesh* readout = fillReadout.get()) {
    // Rounds down, so 99.6 reads as 99%. The small addition keeps a whole percent that floats
    // store as 28.99999 from showing as 28.
    readout->text = fmt::format("{}%", static_cast<int>(std::floor(fraction * 100.0F + 1e-3F)));
  }
}

float PressureMeterModule::Fill() const {
  return std::clamp(holdingTime / totalHoldingTime, 0.0F, 1.0F);
}

// Gives the hold back directly instead of through HoldingButton, which would stop the FillBar
// routine that is calling this and could start a drain. With `m_holding` cleared first, a later
// ReleaseHold does nothing.
void PressureMeterModule::CompletedModule() {
  m_holding = false;
  clickStarted = false;
  touchstarted = false;
  HoldModule(false);
  if (engine::Object* normal = buttonNormalState.get()) normal->SetActive(true);
  if (engine::Object* pressed = buttonPressedState.get()) pressed->SetActive(false);
  if (IModuleHost* h = host()) h->PlayButtonSound();
  SetLamp(kLampGreen);
  ModuleClass::CompletedModule();
}

// Can be called from several exits in a row: only the first call finds `m_holding` set, so a hold
// taken since by another module is not given back by mistake.
void PressureMeterModule::ReleaseHold() {
  if (!m_holding) return;
  m_holding = false;
  clickStarted = false;
  touchstarted = false;
  HoldingButton(false);
}

void PressureMeterModule::DeactivateModule() {
  ModuleClass::DeactivateModule();
  ReleaseHold();
}

void PressureMeterModule::OnDisable() {
  ReleaseHold();
}

void PressureMeterModule::OnDestroy() {
  // Destroyed mid-hold (the bomb removed): the input is given back, nothing else is left to run.
  if (m_holding) {
    m_holding = false;
    HoldModule(false);
  }
}

void PressureMeterModule::ResetModule() {
  ModuleClass::ResetModule();
  ReleaseHold();
  // Must follow ReleaseHold, which starts a drain when it ends a hold; that routine would
  // otherwise go on running after the reset.
  StopAllRoutines();
  filling = false;
  holdingTime = 0.0F;
  SetAnimation(holdingTime);
  SetLamp(kLampGrey);
}

std::string PressureMeterModule::GetLabel() const {
  return pressureLabel;
}

ModuleLooks PressureMeterModule::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.label = Upper(pressureLabel);
  looks.text = Upper(pressureLabel);
  return looks;
}

// An empty hint means there is nothing to do (completed) or nothing to point at (no button or
// read-out). Otherwise it is a single step: hold the button until the read-out shows the full
// text.
SolveHint PressureMeterModule::GetSolveHint() const {
  SolveHint hint;
  const engine::Object* held = button.get();
  const engine::TextMesh* readout = fillReadout.get();
  if (completed || !held || !readout) return hint;
  SolveStep hold;
  hold.verb = SolveVerb::Hold;
  hold.target = held->Path();
  hold.readout = readout->object().Path();
  hold.until = kFullText;
  hint.steps.push_back(std::move(hold));
  return hint;
}

engine::Json PressureMeterModule::GetVisibleState() const {
  engine::Json view = engine::Json::object();
  const engine::TextMesh* printed = labelText.get();
  // What is printed on the gauge comes first, even when the card's label differs; the label stands
  // in only if there is no printed text.
  view["label"] = printed ? printed->text : Upper(pressureLabel);
  view["fill"] = Fill();
  view["lamp"] = completed ? "green" : "grey";
  view["held"] = m_holding;
  return view;
}

void PressureMeterModule::SetLamp(engine::Color color) {
  if (engine::MeshRenderer* lamp = completeIndicator.get()) lamp->material.color = color;
}

}  // namespace game
