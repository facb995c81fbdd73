/*
 * Builds a bomb for its level and then moves it during play. Assembly runs in a fixed order:
 * themed body parts replace their placeholders, modules with a variant are swapped, key slots are
 * numbered or destroyed, and the modules that remain are connected to whoever receives their
 * results. The play calls later walk the same `modules` list, which the swaps keep current,
 * passing over empty and destroyed holders. Close-ups move the bomb with two independent tweens,
 * one for position and one for rotation, and the player's own turning is refused while the
 * rotation tween runs.
 */
#include "game/levels/bomb/bomb_info.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweener.h"
#include "game/app/profile/keys_currency.h"
#include "game/app/profile/user.h"
#include "game/levels/bomb/change_module_object.h"
#include "game/levels/bomb/chest_key_slot.h"
#include "game/levels/bomb/lookalike_modules.h"
#include "game/modules/base/i_crate_event.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/i_module_replaced_listener.h"

namespace game {

DEFUSE_COMPONENT_TYPE(BombInfo)

namespace {

// Covers the whole subtree, so the children of a copy land on the placeholder's layer too,
// whatever layers the original had.
void SetLayerRecursively(engine::Object& root, int layer) {
  root.SetLayer(layer);
  for (size_t i = 0; i < root.childCount(); ++i) SetLayerRecursively(*root.GetChild(i), layer);
}

/// Normalised linear interpolation the shorter way round.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float f) {
  // A quaternion and its negative are the same rotation, and a negative dot product means the
  // blend would take the long way. With `to` equal to `-from`, the halfway sum would be zero and
  // could not be normalised; flipped, it is simply `from`.
  if (glm::dot(from, to) < 0.0F) to = -to;
  // A weighted sum of two unit quaternions is shorter than one between the ends: for rotations 90
  // degrees apart the halfway length is about 0.92. Normalising restores a pure rotation.
  return glm::normalize(from * (1.0F - f) + to * f);
}

}  // namespace

void BombInfo::Inject(engine::Container& container) {
  // May be null; SetupKeys then treats the player as holding no keys and having taken none.
  m_user = container.Optional<User>();
}

// ---- assembly --------------------------------------------------------------------------------

void BombInfo::SetupModuleCompletion(const BombLevelContext& level, const ModuleReport& onSuccess,
                                     const ModuleReport& onFailed) {
  ApplyBombSettings(level);
  CheckChangeModules();
  // Runs after the swaps, so the report is about the modules that are really in play.
  ReportLookalikeModules(object().name, Modules());
  SetupKeys(level);
  // Connecting comes last because a swap destroys the old module, and callbacks added earlier
  // would go with it.
  ConnectModules(onSuccess, onFailed, nullptr);
}

void BombInfo::SetupModuleCompletion(const BombLevelContext& level, IModuleHost& host) {
  ApplyBombSettings(level);
  CheckChangeModules();
  ReportLookalikeModules(object().name, Modules());
  SetupKeys(level);
  // Both reports are empty here, so ConnectModules adds no callbacks and wires the modules to the
  // host alone.
  ConnectModules({}, {}, &host);
}

// The placeholder is destroyed only after the copy is made, since the copy takes its parent,
// sibling position, local transform and layer from it.
engine::Object* BombInfo::ReplaceObject(engine::Object& placeholder, const engine::Object& original) {
  engine::Object* created = PlaceCopy(placeholder, original);
  world().Destroy(&placeholder);
  return created;
}

engine::Object* BombInfo::PlaceCopy(engine::Object& placeholder, const engine::Object& original) {
  engine::Object* parent = placeholder.parent();
  const size_t index = placeholder.siblingIndex();
  engine::Object* created = world().Instantiate(original, parent);
  engine::Transform& to = created->transform();
  const engine::Transform& from = placeholder.transform();
  // The copy shares the placeholder's parent, so copying the local values gives it the same pose
  // in the world.
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  SetLayerRecursively(*created, placeholder.layer());
  if (parent) created->SetSiblingIndex(index);
  return created;
}

void BombInfo::ApplyBombSettings(const BombLevelContext& level) {
  for (const auto& ref : m_bombSettings) {
    const BombLevelSettings* settings = ref.get();
    if (!settings) continue;
    engine::Object* body =
        level.random ? settings->GetBomb(level.settingType, *level.random) : settings->GetBomb(level.settingType);
    // Body parts are themed together: once one has no variant for the setting, the bomb
    // keeps its placeholder look for this and every later part rather than mixing themes.
    if (!body) break;
    // A missing placeholder costs only this part and the loop goes on, unlike a missing variant,
    // which ends it.
    engine::Object* placeholder = settings->m_targetBomb.get();
    if (!placeholder || placeholder->isDestroyed()) {
      engine::log::Error("bomb '{}': a body part has no placeholder to replace", object().name);
      continue;
    }
    ReplaceObject(*placeholder, *body);
  }
}

// Works in two passes: first the listed modules, whose list entries are rewritten, then every
// other module found below the bomb.
void BombInfo::CheckChangeModules() {
  std::vector<const engine::Object*> created;
  for (auto& ref : modules) {
    engine::Object* holder = ref.get();
    ModuleClass* module = holder && !holder->isDestroyed() ? holder->GetComponent<ModuleClass>() : nullptr;
    if (!module) continue;
    const ChangeModuleObject* change = module->GetComponent<ChangeModuleObject>();
    if (!change || !change->ChangeObject() || !change->CanChange()) continue;
    engine::Object* replacement = ReplaceModule(*module, *change);
    created.push_back(replacement);
    // Without this the entry would still refer to the destroyed original, and Modules() would
    // leave the new module out.
    ref.Reset(replacement);
  }
  // The modules that are not drawn (a crate's switches) follow the same rules; a module
  // that has just come in as a variant is not swapped again.
  auto goneOrNew = [&](const engine::Object& holder) {
    // Ancestors count as well, so a module nested inside a destroyed object or inside a fresh
    // variant is also passed over.
    for (const engine::Object* o = &holder; o; o = o->parent()) {
      if (o->isDestroyed() || std::find(created.begin(), created.end(), o) != created.end()) return true;
    }
    return false;
  };
  // Held as refs, not raw pointers, because a swap in the loop below can destroy a module that
  // comes later in this list.
  std::vector<engine::Ref<ModuleClass>> others;
  for (ModuleClass* module : GetComponentsInChildren<ModuleClass>(true)) others.emplace_back(module);
  for (const auto& ref : others) {
    ModuleClass* module = ref.get();
    if (!module || goneOrNew(module->object())) continue;
    const ChangeModuleObject* change = module->GetComponent<ChangeModuleObject>();
    if (!change || !change->ChangeObject() || !change->CanChange()) continue;
    created.push_back(ReplaceModule(*module, *change));
  }
}

// Returns the object that carries the new module, which may be a child of the copy, or the copy's
// root when it has no module at all.
engine::Object* BombInfo::ReplaceModule(ModuleClass& module, const ChangeModuleObject& change) {
  engine::Object& replaced = module.object();
  // The old module stays until every reference has moved (outside a frame a destroyed
  // object goes at once).
  engine::Object* created = PlaceCopy(replaced, *change.ChangeObject());
  ModuleClass* replacement = created->GetComponentInChildren<ModuleClass>(true);
  if (!replacement) {
    engine::log::Error("bomb '{}': the replacement of module '{}' carries no module", object().name, replaced.name);
  }
  engine::Object& holder = replacement ? replacement->object() : *created;
  RepointReferences(replaced, holder);
  // Listeners are told while both objects still exist, so they can read the old one before it is
  // destroyed.
  for (IModuleReplacedListener* listener : GetComponentsInChildren<IModuleReplacedListener>(true)) {
    listener->OnModuleReplaced(replaced, holder);
  }
  world().Destroy(&replaced);
  return &holder;
}

namespace {

// An object counts as inside itself.
bool IsInside(const engine::Object& object, const engine::Object& root) {
  for (const engine::Object* o = &object; o; o = o->parent()) {
    if (o == &root) return true;
  }
  return false;
}

/// References into a swapped module, moved to the module that took its place: the module
/// object itself, a part at the same path below it, and a component of the same class on
/// those. What the new module lacks is referenced no more.
class ReplacementMap final : public engine::CopyContext {
 public:
  ReplacementMap(engine::Object& from, engine::Object& to) : m_from(from), m_to(to) {}

  [[nodiscard]] engine::Object* Map(engine::Object* original) const override {
    // References that lead outside the swapped module come back unchanged, so the map can be
    // applied to any field on the bomb.
    if (!original || !IsInside(*original, m_from)) return original;
    std::vector<const engine::Object*> chain;
    // Collects the path from the bottom up and walks it backwards below. For `handle/knob` the
    // chain is knob, handle, and the search goes to handle first, then knob. The module object
    // itself gives an empty chain and maps straight to the new one.
    for (const engine::Object* o = original; o != &m_from; o = o->parent()) chain.push_back(o);
    engine::Object* at = &m_to;
    for (auto it = chain.rbegin(); it != chain.rend() && at; ++it) {
      engine::Object* next = nullptr;
      for (size_t i = 0; i < at->childCount() && !next; ++i) {
        // Among siblings with the same name, the first one is taken.
        if (at->GetChild(i)->name == (*it)->name) next = at->GetChild(i);
      }
      at = next;
    }
    return at;
  }

  [[nodiscard]] engine::Component* Map(engine::Component* original) const override {
    if (!original || !IsInside(original->object(), m_from)) return original;
    engine::Object* counterpart = Map(&original->object());
    // The counterpart may exist and still lack this component class; the reference then becomes
    // null.
    return counterpart ? counterpart->GetComponent(original->Type()) : nullptr;
  }

 private:
  engine::Object& m_from;
  engine::Object& m_to;
};

}  // namespace

void BombInfo::RepointReferences(engine::Object& replaced, engine::Object& replacement) {
  const ReplacementMap map(replaced, replacement);
  // Visits inactive parts as well, since their fields can refer to the old module too. Every path
  // returns true, so the visit is never cut short.
  object().Visit(true, [&](const engine::Object& part) {
    if (&part == &replaced || &part == &replacement) return true;
    // Neither module's own parts are remapped: the old one is about to be destroyed, and the new
    // one did not exist when the bomb's references were set.
    if (IsInside(part, replaced) || IsInside(part, replacement)) return true;
    for (const auto& component : part.components()) {
      if (component->isDestroyed()) continue;
      component->Type().remapFields(*component, map);
    }
    return true;
  });
}

ICrateEvent* BombInfo::SpecialEvent() const {
  engine::Object* holder = specialEvent.get();
  return holder && !holder->isDestroyed() ? holder->GetComponent<ICrateEvent>() : nullptr;
}

// The order of this list matters: SetupKeys derives each key's ID from its position here.
std::vector<ChestKeySlot*> BombInfo::Keys() const {
  std::vector<ChestKeySlot*> keys;
  for (ChestKeySlot* key : GetComponentsInChildren<ChestKeySlot>(true)) {
    if (!key->object().isDestroyed()) keys.push_back(key);
  }
  return keys;
}

void BombInfo::SetupKeys(const BombLevelContext& level) {
  const std::vector<ChestKeySlot*> keys = Keys();
  if (keys.empty()) return;
  const std::shared_ptr<IItem> held = m_user ? m_user->GetItem(KeysCurrency::kId) : nullptr;
  // At the limit every slot goes: with a limit of 3 and 3 keys held, none is offered. Without a
  // user or a key item the slots stay.
  if (held && held->Value() >= level.maxKeys) {
    for (ChestKeySlot* key : keys) world().Destroy(&key->object());
    return;
  }
  // Gives the reference below something lasting to bind to when there is no user.
  static const std::vector<int> kNoneTaken;
  const std::vector<int>& taken = m_user ? m_user->GetUserModel().TakenKeys : kNoneTaken;
  for (size_t i = 0; i < keys.size(); ++i) {
    ChestKeySlot* key = keys[i];
    // The index counts taken keys too. The list was gathered before any slot was destroyed, so
    // removing slot 0 leaves slot 1 with the same ID as on the previous visit.
    key->ID = KeyIdentifier(static_cast<int>(i), m_SublevelIndex, level.currentLevel);
    if (std::find(taken.begin(), taken.end(), key->ID) != taken.end()) world().Destroy(&key->object());
  }
}

void BombInfo::ConnectModules(const ModuleReport& onSuccess, const ModuleReport& onFailed, IModuleHost* host) {
  for (ModuleClass* module : Modules()) {
    // DeactivateModules undoes this link.
    module->ConnectCloseUp(*this);
    if (host) {
      module->SetHost(host);
      module->ReportTo(*host);
    }
    if (onSuccess) module->OnCompleted.AddUnique(this, onSuccess);
    if (onFailed) module->OnFailed.AddUnique(this, onFailed);
  }
}

// Built anew on each call, in list order, so it reflects modules swapped or destroyed since the
// last one.
std::vector<ModuleClass*> BombInfo::Modules() const {
  std::vector<ModuleClass*> live;
  for (const auto& ref : modules) {
    engine::Object* holder = ref.get();
    if (!holder || holder->isDestroyed()) continue;
    if (ModuleClass* module = holder->GetComponent<ModuleClass>()) live.push_back(module);
  }
  return live;
}

// ---- play ----------------------------------------------------------------------------------------

void BombInfo::DeactivateModules() {
  m_rotationMove.Kill();
  // Cleared by hand because the turn was stopped before EndRotationMove could do it. A position
  // move under way is left to finish.
  m_forceLockRotation = false;
  for (ModuleClass* module : Modules()) {
    module->DeactivateModule();
    module->DisconnectCloseUp(*this);
  }
  for (ChestKeySlot* key : Keys()) world().Destroy(&key->object());
}

bool BombInfo::CanRotate() const {
  if (m_forceLockRotation) return false;
  // Asked every frame while the player drags: walk the list without building a copy.
  for (const auto& ref : modules) {
    const engine::Object* holder = ref.get();
    const ModuleClass* module = holder && !holder->isDestroyed() ? holder->GetComponent<ModuleClass>() : nullptr;
    // A completed module no longer holds the bomb still, even if it asks for the lock.
    if (module && !module->IsCompleted() && module->IsLockRotation()) return false;
  }
  return true;
}

void BombInfo::TimeOver() {
  for (ModuleClass* module : Modules()) module->TimeOver();
}

void BombInfo::GameOver() {
  for (ModuleClass* module : Modules()) module->GameOver();
}

void BombInfo::SnapToTable(const engine::Object& tableTag) {
  engine::Transform& bomb = transform();
  const engine::Vec3 tablePoint = tableTag.transform().position();
  const engine::Object* customTag = m_customSnapTag.get();
  if (m_snapType == SnapToTableType::CustomTag && customTag) {
    // Works out where the tag sits relative to the bomb's origin, then places the bomb so that the
    // tag meets the table point. For an unrotated bomb at scale 2 with the tag at height -0.5, the
    // offset is -1 and the bomb ends 1 above the table point.
    const engine::Vec3 offset = bomb.TransformDirection(customTag->transform().localPosition()) * bomb.localScale();
    bomb.SetPosition(tablePoint - offset);
    return;
  }
  // A custom tag that is not set falls back to the bounds; the remaining snap types leave the bomb
  // where it is.
  if (m_snapType != SnapToTableType::Bounds && m_snapType != SnapToTableType::CustomTag) return;
  // The parts are collected once; keys and parts that were destroyed since then (a taken
  // key, a removed part) make the bomb collect what it is made of now.
  const bool partGone = std::any_of(m_innerRenderers.begin(), m_innerRenderers.end(),
                                    [](const engine::Ref<engine::MeshRenderer>& r) { return !r; });
  // The flag tells "not collected yet" apart from a list that was collected and came out empty.
  if (!m_renderersCollected || partGone) {
    m_innerRenderers.clear();
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>()) {
      m_innerRenderers.emplace_back(renderer);
    }
    m_renderersCollected = true;
  }
  engine::MeshBounds box;
  bool any = false;
  for (const engine::Ref<engine::MeshRenderer>& renderer : m_innerRenderers) {
    const engine::MeshBounds b = renderer->bounds();
    // The first box is taken as it is; merging it with the default box could stretch the result to
    // points the bomb never covers.
    box.min = any ? glm::min(box.min, b.min) : b.min;
    box.max = any ? glm::max(box.max, b.max) : b.max;
    any = true;
  }
  // Only the height of the box is used: a box 3 high puts the bomb's origin 1.5 above the table
  // point.
  bomb.SetPosition(tablePoint + engine::Vec3(0.0F, 1.0F, 0.0F) * (box.size().y * 0.5F));
}

// ---- close-ups -------------------------------------------------------------------------------------

engine::Animator* BombInfo::animator() const {
  return GetComponent<engine::Animator>();
}

void BombInfo::ApplyPosition(engine::Vec3 position, float time) {
  // An enabled animator could write its own pose over the tween; ResetPosition turns it back on
  // when its move ends.
  if (engine::Animator* anim = animator()) anim->SetEnabled(false);
  // Records the rest pose for ResetPosition, so this expects the bomb to be at rest when called.
  m_bombPosition = transform().localPosition();
  StartPositionMove(position, time, false);
}

void BombInfo::ResetPosition(float time) {
  StartPositionMove(m_bombPosition, time, true);
}

void BombInfo::StartPositionMove(engine::Vec3 target, float time, bool reset) {
  // The earlier move must stop first, or two tweens would write the same position.
  m_positionMove.Kill();
  m_positionMove = {};
  // With no duration the move ends at once, through the same final step as a tween.
  if (time <= 0.0F) {
    EndPositionMove(target, reset);
    return;
  }
  // Starts from wherever the bomb is now, so a close-up interrupted halfway returns without a
  // jump.
  const engine::Vec3 start = transform().localPosition();
  engine::Transform* moved = &transform();
  m_positionMove =
      engine::Tweener::Of(world())
          .To([] { return 0.0F; },
              [moved, start, target](float f) { moved->SetLocalPosition(start + (target - start) * f); }, 1.0F, time)
          .SetEase(engine::Ease::Linear)
          .SetTarget(*this)
          .OnComplete([this, target, reset] { EndPositionMove(target, reset); });
}

void BombInfo::EndPositionMove(engine::Vec3 target, bool reset) {
  // The interpolation may land a rounding step away; the rest pose must be exact so that
  // repeated close-ups never drift the bomb.
  transform().SetLocalPosition(target);
  // The animator resumes only after the return and only once the exact pose is set; after the move
  // towards a close-up it stays off.
  if (reset) {
    if (engine::Animator* anim = animator()) anim->SetEnabled(true);
  }
  m_positionMove = {};
}

void BombInfo::ApplyRotation(engine::Quat rotation, float time) {
  m_rotationMove.Kill();
  m_rotationMove = {};
  // Set before the duration is checked, as EndRotationMove clears it on both paths. When a new
  // turn replaces a running one, the lock holds until the new one ends.
  m_forceLockRotation = true;
  if (time <= 0.0F) {
    EndRotationMove(rotation);
    return;
  }
  const engine::Quat start = transform().localRotation();
  engine::Transform* turned = &transform();
  m_rotationMove =
      engine::Tweener::Of(world())
          .To([] { return 0.0F; },
              [turned, start, rotation](float f) { turned->SetLocalRotation(Nlerp(start, rotation, f)); }, 1.0F, time)
          .SetEase(engine::Ease::Linear)
          .SetTarget(*this)
          .OnComplete([this, rotation] { EndRotationMove(rotation); });
}

void BombInfo::EndRotationMove(engine::Quat target) {
  // Sets the exact target, then gives rotation back to the player.
  transform().SetLocalRotation(target);
  m_forceLockRotation = false;
  m_rotationMove = {};
}

void BombInfo::OnDestroy() {
  // Both tweens hold plain pointers to this bomb and its transform, so neither may run on after it
  // is gone.
  m_positionMove.Kill();
  m_rotationMove.Kill();
}

}  // namespace game
