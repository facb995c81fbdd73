/*
 * Walks a removable part through its looks. Awake collects the looks and colours them; a tap or
 * Demine reaches PullPart through Interact, and PullPart counts `numberOfTapsNeeded` down. The
 * look on show is derived from that counter as look count minus taps needed, so the hint, the
 * visible state and the reset all work from the same number. At zero the used look appears, the
 * module completes and its collider goes off; ResetModule puts looks, counter and collider back.
 */
#include "game/modules/removal/removable_parts_scripts.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/base/color_letter_mark.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/removal/removal_content_errors.h"

namespace game {

DEFUSE_COMPONENT_TYPE(RemovablePartsScripts)

namespace {

// An empty reference is skipped, which lets the optional `usedState` be left out.
void SetVisible(const engine::Ref<engine::Object>& ref, bool visible) {
  if (engine::Object* o = ref.get()) o->SetActive(visible);
}

}  // namespace

void RemovablePartsScripts::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::RemovablePart;
  CreateInteractionArray();
  const std::vector<engine::Object*> looks = GetPartStates();
  partState.assign(looks.begin(), looks.end());
  numberOfTapsNeeded = static_cast<int>(partState.size());
  for (size_t i = 0; i < partState.size(); ++i) ShowLook(static_cast<int>(i), i == 0);
  if (partState.empty()) ReportRemovalContentError(*this, "a removable part without looks");
  if (!toyPart) {
    // A coloured part wears its colour on every look (the surface of the look itself), and
    // prints its colour's letter for colour-blind players.
    engine::MeshRenderer* first = nullptr;
    for (const auto& ref : partState) {
      engine::Object* look = ref.get();
      auto* surface = look ? look->GetComponent<engine::MeshRenderer>() : nullptr;
      // A look without a renderer of its own keeps its appearance; the letter goes on the first
      // look that has one.
      if (!surface) continue;
      surface->material.color = imageColor;
      if (!first) first = surface;
    }
    if (first) ColorLetterMark::Attach(object(), colorName, imageColor, first);
  }
  if (engine::Object* used = usedState.get()) {
    auto* surface = used->GetComponent<engine::MeshRenderer>();
    // The used look may be a bare parent, so its first child's renderer is tried next.
    if (!surface && used->childCount() > 0) surface = used->GetChild(0)->GetComponent<engine::MeshRenderer>();
    // An `imageColor` of (1, 0.5, 0) becomes (0.2, 0.1, 0); alpha is fixed at 1, not scaled.
    if (surface) surface->material.color = {imageColor.r * 0.2F, imageColor.g * 0.2F, imageColor.b * 0.2F, 1.0F};
    used->SetActive(false);
  }
  if (engine::ParticleSystem* particles = pressParticles.get()) particles->startColor = imageColor;
}

std::vector<engine::Object*> RemovablePartsScripts::GetPartStates() const {
  std::vector<engine::Object*> looks;
  if (const engine::Object* parent = partStates.get()) {
    for (size_t i = 0; i < parent->childCount(); ++i) looks.push_back(parent->GetChild(i));
  }
  return looks;
}

void RemovablePartsScripts::CreateInteractionArray() {
  SetInteractionArray({&object()});
}

void RemovablePartsScripts::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  PullPart();
  HideTip();
}

void RemovablePartsScripts::PullPart() {
  if (completed) return;
  const int count = static_cast<int>(partState.size());
  // A part without looks starts at 0, skips this step and completes below on its first tap.
  if (numberOfTapsNeeded > 0) {
    // With two looks, the first tap hides look 2 - 2 = 0 and then shows look 2 - 1 = 1; the second
    // hides look 1 and leaves 0 taps.
    ShowLook(count - numberOfTapsNeeded, false);
    --numberOfTapsNeeded;
  }
  if (IModuleHost* h = host()) {
    if (popOut) {
      h->PlayRemoveSound();
    } else {
      h->PlayButtonSound();
    }
  }
  if (engine::ParticleSystem* particles = pressParticles.get()) particles->Play();
  if (numberOfTapsNeeded < 1) {
    SetVisible(usedState, true);
    CompletedModule();
    // Nothing is left to tap: the part no longer stops a tap meant for what lies behind.
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    return;
  }
  ShowLook(count - numberOfTapsNeeded, true);
}

void RemovablePartsScripts::Demine() {
  // The tutorial's hand does what one tap does, and only while there is something to pull.
  if (completed) return;
  // Going through Interact gives the same sound, particles and completion as a real tap.
  Interact(object());
}

void RemovablePartsScripts::ResetModule() {
  ModuleClass::ResetModule();
  numberOfTapsNeeded = static_cast<int>(partState.size());
  for (size_t i = 0; i < partState.size(); ++i) ShowLook(static_cast<int>(i), i == 0);
  SetVisible(usedState, false);
  // PullPart turned the collider off on the last tap; without this a reset part could not be
  // tapped again.
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

ModuleLooks RemovablePartsScripts::GetLooks() const {
  ModuleLooks looks = ModuleClass::GetLooks();
  if (!toyPart) {
    looks.color = imageColor;
    looks.colorName = colorName;
    if (const auto* mark = GetComponent<ColorLetterMark>()) looks.colorLetter = mark->shownLetter();
  }
  return looks;
}

SolveHint RemovablePartsScripts::GetSolveHint() const {
  SolveHint hint = ModuleClass::GetSolveHint();
  if (hint.steps.empty()) return hint;
  const SolveStep tap = hint.steps.front();
  // The base hint already holds the first tap, so counting starts at 1: three taps needed adds two
  // copies.
  for (int i = 1; i < numberOfTapsNeeded; ++i) hint.steps.push_back(tap);
  return hint;
}

engine::Json RemovablePartsScripts::GetVisibleState() const {
  return {{"looks", numberOfTapsNeeded}, {"of", partState.size()}};
}

void RemovablePartsScripts::ShowLook(int index, bool visible) {
  if (index < 0 || index >= static_cast<int>(partState.size())) return;
  SetVisible(partState[static_cast<size_t>(index)], visible);
}

}  // namespace game
