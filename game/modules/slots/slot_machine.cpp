/*
 * Draws the machine's numbers in Awake and then carries a single lever pull to completion, so the
 * code is fixed before the lever can be used. OnEnable either dresses the reels for a first pull
 * or restarts a spin that was cut off. Interact shuts the gate and calls Run, whose routine spins
 * the reels, sweeps the lever and completes the module when the first reel rests. m_values and
 * m_password are filled in step with m_rolls, and the routine relies on this to hand reel i its
 * value by index.
 */
#include "game/modules/slots/slot_machine.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/modules/base/i_module_host.h"

namespace game {

DEFUSE_COMPONENT_TYPE(SlotMachine)

void SlotMachine::Awake() {
  ModuleClass::Awake();
  std::vector<engine::Object*> parts;
  for (const auto& part : m_interactObjects) {
    if (engine::Object* o = part.get()) parts.push_back(o);
  }
  SetInteractionArray(parts);
  // Each channel's distance from white, which NeonColor scales by the pulse: a default red of 0.86
  // gives 0.14.
  m_colorR = 1.0F - m_defaultColor.r;
  m_colorG = 1.0F - m_defaultColor.g;
  m_colorB = 1.0F - m_defaultColor.b;

  // Bad content still plays (numbers drawn, missing faces blank) but is told.
  for (const std::string& problem : ContentProblems()) {
    engine::log::Error("[SlotMachine] {0}: {1}", object().Path(), problem);
  }
  m_values.clear();
  m_password.clear();
  // The bounds may come in either order, so they are sorted before use.
  const int low = std::min(m_numberBounds.x, m_numberBounds.y);
  const int high = std::max(m_numberBounds.x, m_numberBounds.y);
  engine::Random& random = world().random();
  for (size_t i = 0; i < m_rolls.size(); ++i) {
    const int value = random.Range(low, high + 1);
    m_values.push_back(value);
    // A number from 0 to 9 adds one character, which keeps the code as long as the row of reels; a
    // 12 would add two.
    m_password += std::to_string(value);
  }
}

void SlotMachine::OnEnable() {
  m_canActivate = !completed && !m_started;
  // m_started stays true after a finished run, so this test has to come first, or showing a
  // completed machine would spin it again.
  if (completed) return;
  if (m_started) {
    // Hidden mid-spin (the bomb is put away when the time runs out, and its routines with
    // it): the reels spin again once the machine is back, and it completes as usual.
    m_run = StartRoutine(RunRoutine(/*resumed=*/true));
    return;
  }
  // Reels dressed once; shown again they keep their faces (rebuilding them here would
  // destroy objects while the tree is being activated).
  for (const auto& roll : m_rolls) {
    if (SlotMachineRoll* r = roll.get(); r && !r->IsInitialized()) r->Initialize(m_config);
  }
  SetLever(0.0F);
}

void SlotMachine::OnDestroy() {
  for (const auto& roll : m_rolls) {
    // DeInitialize also stops the reel's own spin, a routine separate from the two stopped below.
    if (SlotMachineRoll* r = roll.get()) r->DeInitialize();
  }
  if (m_neonPulse.running()) StopRoutine(m_neonPulse);
  if (m_run.running()) StopRoutine(m_run);
}

void SlotMachine::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  // The base class is told of every tap, but the gate lets one through. Both flags change before
  // Run starts, so a machine hidden right afterwards is known to OnEnable as already pulled.
  if (!m_canActivate) return;
  m_canActivate = false;
  m_started = true;
  Run();
}

void SlotMachine::Run() {
  if (engine::MeshRenderer* body = m_slotMachineMaterial.get()) body->material = m_disableMaterial;
  if (engine::MeshRenderer* neon = m_neon.get()) neon->material.color = m_defaultColor;
  if (IModuleHost* h = host()) h->PlayModuleSound("switch");
  m_run = StartRoutine(RunRoutine(/*resumed=*/false));
}

engine::Routine SlotMachine::RunRoutine(bool resumed) {
  if (resumed) {
    // Yielding first moves the new spins to a later frame than the OnEnable that started this
    // routine.
    co_await engine::NextFrame{};
    SetLever(m_maxAngle);
  }
  m_neonPulse = StartRoutine(NeonRoutine());
  // The reels start before the lever moves, so the lever's travel overlaps the spin and does not
  // lengthen it.
  for (size_t i = 0; i < m_rolls.size(); ++i) {
    if (SlotMachineRoll* r = m_rolls[i].get()) r->Spin(m_values[i]);
  }
  // With 45 degrees over 0.25 s, the lever stands at 18 degrees after 0.1 s. A travel time of 0
  // skips the loop, so the division by it is not reached; a resumed run skips it too.
  for (float elapsed = 0.0F; !resumed && elapsed < m_handleTimeDown; elapsed += world().time().deltaTime) {
    SetLever(elapsed * m_maxAngle / m_handleTimeDown);
    co_await engine::NextFrame{};
  }
  // The last step of the loop stops short of the full angle, so it is set exactly here.
  SetLever(m_maxAngle);
  // The wait ends when the first reel rests. A missing reel, or no reels at all, ends it at once,
  // so the machine still completes on such content.
  if (AllReelsSpinning()) co_await engine::WaitWhile{[this] { return AllReelsSpinning(); }};

  // The pulse has to stop before the tube turns white, or its next frame would paint over the
  // colour.
  if (m_neonPulse.running()) StopRoutine(m_neonPulse);
  if (engine::MeshRenderer* body = m_slotMachineMaterial.get()) body->material = m_enableMaterial;
  if (engine::MeshRenderer* neon = m_neon.get()) neon->material.color = engine::Color::White();
  // The code counts as shown before the completion is told, so that a code module hearing
  // of it finds the code ready.
  m_passwordReady = true;
  CompletedModule();
  if (AnyReelSpinning()) co_await engine::WaitWhile{[this] { return AnyReelSpinning(); }};
}

engine::Routine SlotMachine::NeonRoutine() {
  float time = 0.0F;
  // Has no end of its own: RunRoutine stops it through m_neonPulse, and OnDestroy does so if the
  // machine goes away mid-spin.
  while (true) {
    if (engine::MeshRenderer* neon = m_neon.get()) neon->material.color = NeonColor(m_neonCurve.Evaluate(time));
    co_await engine::NextFrame{};
    time += world().time().deltaTime;
  }
}

// Blends from white to the default colour. With a default red of 0.86, a pulse of 0.5 gives 1 -
// 0.5 * 0.14 = 0.93.
engine::Color SlotMachine::NeonColor(float a) const {
  return {1.0F - a * m_colorR, 1.0F - a * m_colorG, 1.0F - a * m_colorB, 1.0F};
}

void SlotMachine::SetLever(float angle) {
  if (engine::Object* lever = m_handle.get()) lever->transform().SetLocalEulerAngles({angle, 0.0F, 0.0F});
}

bool SlotMachine::AllReelsSpinning() const {
  bool any = false;
  for (const auto& roll : m_rolls) {
    const SlotMachineRoll* r = roll.get();
    if (!r || !r->IsSpinning()) return false;
    any = true;
  }
  return any;
}

// Passes over missing reels, where AllReelsSpinning returns false for them: with one reel turning
// and one missing, this is true and the other false.
bool SlotMachine::AnyReelSpinning() const {
  return std::any_of(m_rolls.begin(), m_rolls.end(), [](const auto& roll) { return roll && roll->IsSpinning(); });
}

SolveHint SlotMachine::GetSolveHint() const {
  SolveHint hint;
  if (completed) return hint;
  SolveStep step;
  if (m_canActivate) {
    step.verb = SolveVerb::Tap;
    const engine::Object* lever = interactableObjects.empty() ? nullptr : interactableObjects.front().get();
    step.target = lever ? lever->Path() : object().Path();
  } else {
    step.verb = SolveVerb::Wait;  // the reels spin
  }
  hint.steps.push_back(std::move(step));
  return hint;
}

engine::Json SlotMachine::GetVisibleState() const {
  engine::Json faces = engine::Json::array();
  for (const auto& roll : m_rolls) {
    const SlotMachineRoll* r = roll.get();
    // Past half-time FacingId already returns the value the reel will stop on, so the spinning
    // test is what keeps the result from showing early.
    const int id = r && !r->IsSpinning() ? r->FacingId() : -1;
    faces.push_back(id >= 0 ? std::to_string(id) : std::string());
  }
  return {{"faces", std::move(faces)}, {"spinning", AnyReelSpinning()}};
}

PossiblePasswords SlotMachine::Possible() const {
  PossiblePasswords p;
  p.length = m_rolls.size();
  p.lowest = std::min(m_numberBounds.x, m_numberBounds.y);
  p.highest = std::max(m_numberBounds.x, m_numberBounds.y);
  p.text = fmt::format("codes of {} digits from {} to {}", p.length, p.lowest, p.highest);
  return p;
}

std::vector<std::string> SlotMachine::ContentProblems() {
  std::vector<std::string> problems;
  const int low = std::min(m_numberBounds.x, m_numberBounds.y);
  const int high = std::max(m_numberBounds.x, m_numberBounds.y);
  if (low < 0 || high > 9) {
    problems.push_back(fmt::format(
        "m_numberBounds ({}, {}) draws numbers of more than one digit: each reel gives one digit of the code (0 to 9)",
        m_numberBounds.x, m_numberBounds.y));
  }
  if (m_rolls.empty()) problems.emplace_back("slot machine without reels (m_rolls is empty)");
  const int faces = static_cast<int>(m_config.SlotItemDatas.size());
  for (size_t i = 0; i < m_rolls.size(); ++i) {
    const SlotMachineRoll* roll = m_rolls[i].get();
    if (!roll) {
      problems.push_back(fmt::format("reel {} is missing", i));
      continue;
    }
    const int slots = static_cast<int>(roll->m_slots.size());
    if (slots == 0) problems.push_back(fmt::format("reel {} has no slots (m_slots is empty)", i));
    // Counts the neighbours on one side of slot 0: 8 slots give 9 / 2 - 1 = 3. With just 3 faces
    // the third step would wrap round to the starting face, so at least 4 are needed.
    if ((slots + 1) / 2 - 1 >= faces && slots > 0) {
      problems.push_back(fmt::format("the catalogue has {} faces, too few for the neighbours on reel {} of {} slots",
                                     faces, i, slots));
    }
    for (int id : m_config.MissingFaces(low, high, slots)) {
      if (id == -1) {
        problems.push_back(
            fmt::format("the catalogue (m_config) lacks the blank face -1, shown on reel {} before the spin", i));
      } else if (id >= low && id <= high) {
        // Drawable numbers are matched before the opposite-slot case, so with bounds of 0 to 9 a
        // lacking 0 is reported as a number, and with 1 to 9 as the face opposite.
        problems.push_back(fmt::format("the catalogue (m_config) lacks face {}, a number reel {} can draw", id, i));
      } else if (id == 0 && slots % 2 == 0) {
        problems.push_back(fmt::format(
            "the catalogue (m_config) lacks face 0, shown opposite the number on reel {} of {} slots", i, slots));
      } else {
        problems.push_back(fmt::format("the catalogue (m_config) lacks face {}, a neighbour on reel {}", id, i));
      }
    }
  }
  return problems;
}

}  // namespace game
