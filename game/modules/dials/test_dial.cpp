/*
 * Runs a dial whose knob steps through the marks and whose set button compares the current mark
 * with the target. Awake brings the content's values into range and remembers the start for
 * ResetModule; ShowMark must follow each change of `mark` to keep knob and read-out in step.
 */
#include "game/modules/dials/test_dial.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(TestDial)

void TestDial::Awake() {
  ModuleClass::Awake();
  // Keeps the modulo operations and the division in ShowMark from dividing by zero.
  marks = std::max(marks, 1);
  // C++ keeps the sign of a remainder, hence the added `marks`: with 10 marks, -3 stays -3, then
  // becomes 7.
  mark = ((mark % marks) + marks) % marks;
  m_startMark = mark;
  std::vector<engine::Object*> parts;
  for (engine::Object* part : {knob.get(), setButton.get()}) {
    if (part) parts.push_back(part);
  }
  SetInteractionArray(parts);
  ShowMark();
}

void TestDial::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  IModuleHost* h = host();
  if (&hit == knob.get()) {
    mark = (mark + 1) % marks;
    ShowMark();
    if (h) h->PlayModuleSound("switch");
    return;
  }
  if (&hit != setButton.get()) return;
  if (mark != targetMark) {
    FailedModule();
    return;
  }
  if (h) h->PlayModuleSound("button");
  HideTip();
  CompletedModule();
}

void TestDial::ResetModule() {
  ModuleClass::ResetModule();
  mark = m_startMark;
  ShowMark();
}

ModuleLooks TestDial::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  looks.text = std::to_string(targetMark);
  return looks;
}

SolveHint TestDial::GetSolveHint() const {
  SolveHint hint;
  const engine::Object* turn = knob.get();
  const engine::Object* set = setButton.get();
  const engine::TextMesh* shown = readout.get();
  // The hint stays empty once the module is completed or when a part its steps name is missing.
  if (completed || !turn || !set || !shown) return hint;
  SolveStep turnToCard;
  turnToCard.target = turn->Path();
  turnToCard.readout = shown->object().Path();
  turnToCard.untilCard = true;
  SolveStep press;
  press.target = set->Path();
  hint.steps = {turnToCard, press};
  return hint;
}

void TestDial::ShowMark() {
  if (engine::TextMesh* text = readout.get()) text->text = std::to_string(mark);
  if (engine::Object* k = knob.get()) {
    // The knob turns clockwise as a player faces the dial (the module faces local -Z).
    const float degrees = 360.0F * static_cast<float>(mark) / static_cast<float>(marks);
    // With 10 marks, mark 3 gives 108 degrees.
    k->transform().SetLocalEulerAngles(engine::Vec3(0.0F, 0.0F, degrees));
  }
}

}  // namespace game
