/*
 * Runs a plate that is held by screws and lies over other modules. Start collects the screws and
 * names this plate as the cover of each covered module. Interact then takes one tap off the screw
 * that was hit, and the last screw out leads through CheckScrews to CompletedModule, which removes
 * the plate. The lists screw, screwTaps and screwsState share one index, so they must be refilled
 * together, as Start does.
 */
#include "game/modules/removal/blocking_panel_script.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/object_visual_removal.h"
#include "game/modules/base/tool_change_button_info.h"
#include "game/modules/removal/removal_content_errors.h"

namespace game {

DEFUSE_COMPONENT_TYPE(BlockingPanelScript)

namespace {

/// The HUD's button that puts the screwdriver in the player's hand, when one is shown.
const engine::Object* ScrewdriverButton(const engine::World& world) {
  // Returns the first match, or null when no such button is found; GetSolveHint then leaves the
  // tool step out.
  for (const ToolChangeButtonInfo* button : world.FindObjectsOfType<ToolChangeButtonInfo>()) {
    if (button->tool == Tool::Screwdriver) return &button->object();
  }
  return nullptr;
}

}  // namespace

void BlockingPanelScript::Awake() {
  ModuleClass::Awake();
  // Corrected before Start copies it into screwTaps. With 0 a screw would still take a tap to come
  // out, but the hint would list none for it.
  if (tapsToUnscrew < 1) {
    engine::log::Error("BlockingPanelScript {}: tapsToUnscrew {} is below 1; each screw takes 1 tap", object().name,
                       tapsToUnscrew);
    tapsToUnscrew = 1;
  }
}

void BlockingPanelScript::Start() {
  ModuleClass::Start();
  const std::vector<engine::Object*> found = GetScrews();
  screw.assign(found.begin(), found.end());
  // screw must be filled by now, since the tap counts and states take their length from it.
  SetScrewTapsArray();
  SetInteractionArray(found);
  screwsState.assign(screw.size(), true);
  m_off = false;
  if (engine::Object* plate = panel.get()) plate->SetActive(true);
  for (const auto& ref : coveredModules) {
    if (engine::Object* covered = ref.get()) {
      for (const auto& c : covered->components()) {
        // An object may hold several components; those that are not modules fail the cast and are
        // skipped.
        if (auto* module = dynamic_cast<ModuleClass*>(c.get())) module->SetCover(this);
      }
    }
  }
}

void BlockingPanelScript::Update() {
  if (!m_listChecked) {
    // Limits the check to the first update, so the error is reported at most once.
    m_listChecked = true;
    // A controller that hears this plate's completion has it among the bomb's modules,
    // where it can only stand unsolved: it never completes.
    if (!OnCompleted.Empty()) {
      ReportRemovalContentError(*this, "a screw plate in the bomb's module list (a plate never completes)");
    }
  }
  ModuleClass::Update();
}

std::vector<engine::Object*> BlockingPanelScript::GetScrews() const {
  std::vector<engine::Object*> out;
  if (const engine::Object* parent = screws.get()) {
    for (size_t i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i));
  }
  return out;
}

void BlockingPanelScript::SetScrewTapsArray() {
  screwTaps.assign(screw.size(), tapsToUnscrew);
}

void BlockingPanelScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  // With the wrong tool the screw keeps its taps and the tip is not hidden here.
  if (!CheckTool(Tool::Screwdriver)) return;
  RemoveScrew(hit);
  HideTip();
}

void BlockingPanelScript::RemoveScrew(engine::Object& screwObject) {
  for (size_t i = 0; i < screw.size(); ++i) {
    // A screw that is already out is passed over, so its count cannot fall below zero.
    if (screw[i].get() != &screwObject || !screwsState[i]) continue;
    --screwTaps[i];
    engine::Transform& t = screwObject.transform();
    t.Rotate({0.0F, 0.0F, kTurnPerTapDegrees}, engine::Space::Self);
    // Turning about z leaves the z axis in place, so the lift follows the screw's own axis
    // whatever its turn.
    t.Translate({0.0F, 0.0F, kLiftPerTap}, engine::Space::Self);
    if (engine::ParticleSystem* particles = screwParticles.get()) {
      engine::Color head = engine::Color::White();
      // The particles take the colour of the screw's first child, or white when it has no child or
      // no renderer.
      if (screwObject.childCount() > 0) {
        if (const auto* surface = screwObject.GetChild(0)->GetComponent<engine::MeshRenderer>()) {
          head = surface->material.color;
        }
      }
      particles->transform().SetPosition(t.position());
      particles->startColor = head;
      particles->Play();
    }
    // With three taps to unscrew the count goes 3, 2, 1, 0, and the screw comes out on the third.
    if (screwTaps[i] <= 0) {
      screwsState[i] = false;
      // Switched off at once, so a screw that is flying away does not catch taps.
      if (auto* collider = screwObject.GetComponent<engine::SphereCollider>()) collider->SetEnabled(false);
      if (auto* removal = screwObject.GetComponent<ObjectVisualRemoval>()) {
        removal->RemoveFromPlay();
      } else {
        screwObject.SetActive(false);
      }
    }
    break;
  }
  if (IModuleHost* h = host()) h->PlayWireCutSound();
  CheckScrews();
}

int BlockingPanelScript::ScrewsIn() const {
  return static_cast<int>(std::count(screwsState.begin(), screwsState.end(), true));
}

void BlockingPanelScript::CheckScrews() {
  if (ScrewsIn() == 0) CompletedModule();
}

void BlockingPanelScript::CompletedModule() {
  // Not the base completion: the plate is no module to solve.
  moduleActive = false;
  // Keeps a later call from starting the removal again.
  if (m_off) return;
  m_off = true;
  engine::Object* plate = panel.get();
  // m_off is already set, so even without a panel object the plate reports itself as off.
  if (!plate) return;
  // Once it comes off it stops no tap, even while it is still flying past.
  for (engine::Collider* collider : plate->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
  if (auto* removal = plate->GetComponent<ObjectVisualRemoval>()) {
    removal->RemoveFromPlay();
  } else {
    plate->SetActive(false);
  }
}

SolveHint BlockingPanelScript::GetSolveHint() const {
  SolveHint hint;
  if (m_off) return hint;
  const IModuleHost* h = host();
  // This step goes first because the screw taps have no effect until the screwdriver is accepted.
  if (h && !IsToolAccepted(h->useTools(), h->tool(), Tool::Screwdriver)) {
    if (const engine::Object* button = ScrewdriverButton(world())) {
      SolveStep tap;
      tap.target = button->Path();
      hint.steps.push_back(std::move(tap));
    }
  }
  for (size_t i = 0; i < screw.size(); ++i) {
    const engine::Object* s = screw[i].get();
    if (!s || !screwsState[i]) continue;
    SolveStep tap;
    tap.target = s->Path();
    // One step for each remaining tap: screws with 2 and 1 taps left give three steps.
    for (int n = 0; n < screwTaps[i]; ++n) hint.steps.push_back(tap);
  }
  return hint;
}

engine::Json BlockingPanelScript::GetVisibleState() const {
  engine::Json taps = engine::Json::array();
  // A removed screw stays in the list as 0, so positions keep matching the screws' child order.
  for (size_t i = 0; i < screw.size(); ++i) taps.push_back(screwsState[i] ? screwTaps[i] : 0);
  return {{"plate", m_off ? "off" : "on"}, {"screws", taps}, {"tool", "Screwdriver"}};
}

}  // namespace game
