/*
 * Runs a clock puzzle in which the player steps an hour hand to the hour on a card and confirms
 * it. Awake draws both hours and places the hand; taps then arrive through Interact, which either
 * advances the hand or compares it with the wanted hour. hourPosition is the shared state: hand,
 * read-out and visible state follow it, so changes to it go through SetSpecificHour or AddHour.
 */
#include "game/modules/mechanical/clock_script.h"

#include <fmt/core.h>

#include "engine/core/world.h"
#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ClockScript)

std::string ClockScript::HourText(int hour) {
  return fmt::format("{:02d}:00", hour);
}

void ClockScript::Awake() {
  ModuleClass::Awake();
  // Read before SetSpecificHour below, which turns the hand from this rotation.
  if (engine::Object* pointer = hourPointer.get()) m_pointerRest = pointer->transform().localRotation();
  engine::Random& random = world().random();
  // The order of the two draws is part of what a seed produces; swapping them would change the
  // puzzle for the same seed.
  desiredHour = random.Range(1, 12);
  m_startHour = random.Range(1, 12);
  SetSpecificHour(m_startHour);
  CreateInteractionArray();
  if (buttonUsedState && materialsToChangeColor.size() > 1) {
    engine::MeshRenderer* cap = materialsToChangeColor[0].get();
    engine::MeshRenderer* pressed = materialsToChangeColor[1].get();
    if (cap && pressed) {
      const engine::Color c = cap->material.color;
      // The pressed cap gets a fifth of the cap's brightness, so a channel of 0.5 becomes 0.1, at
      // full opacity.
      pressed->material.color = engine::Color{c.r * 0.2F, c.g * 0.2F, c.b * 0.2F, 1.0F};
      if (engine::ParticleSystem* particles = pressParticles.get()) particles->startColor = c;
    }
  }
  if (engine::Object* used = buttonUsedState.get()) used->SetActive(false);
}

void ClockScript::CreateInteractionArray() {
  std::vector<engine::Object*> parts;
  for (engine::Object* part : {hourChangeButton.get(), confirmButton.get()}) {
    if (part) parts.push_back(part);
  }
  SetInteractionArray(parts);
}

void ClockScript::SetSpecificHour(int hour) {
  // Wraps any hour into 1 to 12, negative ones included: 13 gives 1, and 0 gives 12 because the
  // added 12 lifts the remainder of -1 to 11.
  hourPosition = ((hour - 1) % 12 + 12) % 12 + 1;
  if (engine::Object* pointer = hourPointer.get()) {
    pointer->transform().SetLocalRotation(m_pointerRest);
    for (int i = 0; i < hourPosition; ++i) pointer->transform().Rotate({0.0F, 30.0F, 0.0F}, engine::Space::Self);
  }
  ShowHour();
}

void ClockScript::AddHour() {
  // After 12 the hand simply turns on to 390 degrees, which is the same place as the 30 degrees of
  // hour 1.
  hourPosition = hourPosition >= 12 ? 1 : hourPosition + 1;
  if (engine::Object* pointer = hourPointer.get()) {
    pointer->transform().Rotate({0.0F, 30.0F, 0.0F}, engine::Space::Self);
  }
  ShowHour();
}

void ClockScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  if (&hit == hourChangeButton.get()) {
    AddHour();
    return;
  }
  if (&hit == confirmButton.get()) CheckHourPosition();
}

void ClockScript::CheckHourPosition() {
  if (hourPosition == desiredHour) {
    if (engine::Object* confirm = confirmButton.get()) confirm->SetActive(false);
    if (engine::Object* used = buttonUsedState.get()) used->SetActive(true);
    if (engine::ParticleSystem* particles = pressParticles.get()) particles->Play();
    HideTip();
    CompletedModule();
  } else {
    FailedModule();
  }
  if (IModuleHost* h = host()) h->PlayButtonSound();
}

void ClockScript::ResetModule() {
  ModuleClass::ResetModule();
  if (engine::Object* confirm = confirmButton.get()) confirm->SetActive(true);
  if (engine::Object* used = buttonUsedState.get()) used->SetActive(false);
  // Goes back to the hour drawn in Awake and leaves desiredHour alone, so the card still holds.
  SetSpecificHour(m_startHour);
}

ModuleLooks ClockScript::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.text = HourText(desiredHour);
  return looks;
}

SolveHint ClockScript::GetSolveHint() const {
  SolveHint hint;
  const engine::Object* turn = hourChangeButton.get();
  const engine::Object* confirm = confirmButton.get();
  const engine::TextMesh* shown = hourReadout.get();
  // A finished clock, or one lacking a part that the steps refer to, gives a hint without steps.
  if (completed || !turn || !confirm || !shown) return hint;
  SolveStep toCard;
  toCard.target = turn->Path();
  toCard.readout = shown->object().Path();
  // Works because card and read-out are both written by HourText, so equal hours give equal texts.
  toCard.untilCard = true;
  SolveStep press;
  press.target = confirm->Path();
  hint.steps = {toCard, press};
  return hint;
}

engine::Json ClockScript::GetVisibleState() const {
  engine::Json view = engine::Json::object();
  view["hour"] = hourPosition;
  view["shown"] = HourText(hourPosition);
  return view;
}

void ClockScript::ShowHour() {
  if (engine::TextMesh* readout = hourReadout.get()) readout->text = HourText(hourPosition);
}

}  // namespace game
