/*
 * Runs a board of blocks from layout to completion. Awake builds missing blocks through Generate,
 * Interact opens the close-up, StartTap grabs a car, and Update turns the held swipe into a
 * direction for CalcMoving, which starts the Slide routine or shakes the car. Slide moves the mesh
 * over several frames until a border trigger or the distance limit flags it removed, then erases
 * its entry and lets CheckComplete decide whether Clear may show the push button. m_isInit,
 * m_currentItem, m_sliding, m_clearing and m_pushed gate these steps, and m_transitionEnd tells
 * when the bomb has stopped moving.
 */
#include "game/modules/parking/parking_jam.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/kinematic_mover.h"
#include "engine/physics/physics_world.h"
#include "game/modules/parking/parking_jam_border.h"
#include "game/modules/parking/parking_jam_item.h"

namespace game {

namespace {

// Seconds between a block being flagged as removed and its object being destroyed. Slide counts
// them frame by frame for a car, Clear waits them out for the obstacles.
constexpr float kRemoveDelay = 0.5F;

// Searches the enum's name table by value; a value that is not listed gives an empty string.
std::string TypeName(ParkingJamItemType type) {
  for (const auto& [name, value] : engine::EnumNames<ParkingJamItemType>::Table()) {
    if (value == type) return name;
  }
  return "";
}

std::string AlignName(Align align) {
  return align == Align::Horizontal ? "Horizontal" : "Vertical";
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void ParkingJam::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::ParkingJam;
  // One entry without its block is enough to lay out the whole board again. An empty m_items
  // counts as built, since all_of is true for an empty range.
  const bool built = std::all_of(m_items.begin(), m_items.end(),
                                 [](const ParkingJamItemSettings& s) { return s.m_item.get() != nullptr; });
  if (!built) Generate();

  // The button stays hidden until Clear activates it, which is how GetSolveHint can take a visible
  // button as the sign that the cars are gone.
  if (engine::Object* button = m_pushButton.get()) button->SetActive(false);
  if (engine::Object* cover = m_startModuleObject.get()) cover->SetActive(true);
  std::vector<engine::Object*> parts;
  for (const ParkingJamItemSettings& s : m_items) {
    ParkingJamItem* item = s.Item();
    // An entry can still lack its block here, because Generate logs and skips those without a
    // usable template.
    if (!item) continue;
    item->Initialize();
    if (engine::Object* mesh = item->Mesh()) parts.push_back(mesh);
  }
  for (const engine::Ref<engine::Object>& o : {m_pushButton, m_startModuleObject, m_backgroundModuleObject}) {
    if (o) parts.push_back(o.get());
  }
  SetInteractionArray(parts);
}

void ParkingJam::Start() {
  ModuleClass::Start();
  // The borders are heard for the module's whole life: a slide that is under way when
  // the level pauses still ends at its border.
  if (!m_bordersSubscribed) {
    for (const engine::Ref<ParkingJamBorder>& border : m_borders) {
      if (ParkingJamBorder* b = border.get())
        b->OnEnter.AddUnique(this, [this](engine::Object& o) { OnBorderTrigger(o); });
    }
    m_bordersSubscribed = true;
  }
}

void ParkingJam::StartModule() {
  ModuleClass::StartModule();
  // A module that is already completed sends the push trigger again at start, as OnPushButtonClick
  // did when it was pressed.
  if (completed) {
    if (engine::Animator* anim = m_pushButtonAnim.get()) anim->SetTrigger("push");
  }
}

void ParkingJam::DeactivateModule() {
  ForceReset();
  ModuleClass::DeactivateModule();
}

void ParkingJam::DropCloseUp() { ForceReset(); }

// ---- the close-up ---------------------------------------------------------------------------------

void ParkingJam::MarkTransition(float seconds) {
  // Overwrites the earlier end instead of adding to it, so the latest move counts: at clock time
  // 10.0 a move of 0.5 seconds ends at 10.5. ForceReset and GetSolveHint compare the clock with
  // this value.
  m_transitionEnd = world().time().time + static_cast<double>(seconds);
}

void ParkingJam::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  if (completed) return;
  if (&hit == m_pushButton.get()) {
    OnPushButtonClick();
  } else if (&hit == m_startModuleObject.get()) {
    Initialize();
  }
}

void ParkingJam::Initialize() {
  // Set before the early return, so calling this on a completed module also clears a leftover
  // close-up flag.
  m_isInit = !completed;
  if (completed) return;
  SetLockRotation(true);
  if (engine::Object* cover = m_startModuleObject.get()) cover->SetActive(false);
  // Position, rotation and view distance share one duration, which lets the single MarkTransition
  // below stand for all three.
  ApplyPosition(m_startPosition, m_rotationTime);
  ApplyRotation(m_startRotation, m_rotationTime);
  ChangeBombCameraView(m_viewDistance, m_rotationTime);
  MarkTransition(m_rotationTime);
}

void ParkingJam::LeaveCloseUp(float seconds) {
  // The cover comes back only while the puzzle is still open; after the push or the completion it
  // stays hidden and cannot start the close-up again.
  if (engine::Object* cover = m_startModuleObject.get()) cover->SetActive(!completed && !m_pushed);
  ResetBombCameraView(seconds);
  ResetPosition(seconds);
  SetLockRotation(false);
  m_isInit = false;
  // Dropping the grabbed car keeps Update from turning the rest of the swipe into a move after the
  // close-up has gone.
  m_currentItem.Reset();
  MarkTransition(seconds);
}

void ParkingJam::DeInitialize() {
  if (!m_isInit) return;
  LeaveCloseUp(m_rotationTime);
}

void ParkingJam::ForceReset() {
  // Only the close-up this board holds is dropped: a board that was never zoomed in leaves
  // the bomb where another module may have put it.
  const bool holdsBomb = m_isInit || world().time().time < m_transitionEnd;
  // The clock test matters once DeInitialize or the push has cleared m_isInit while the bomb is
  // still on its way back: that move is then finished at once, too.
  if (!holdsBomb) {
    m_currentItem.Reset();
    return;
  }
  LeaveCloseUp(0.0F);
  // LeaveCloseUp has just marked the present time as the end; this puts back the initial value
  // that stands for no transition.
  m_transitionEnd = -1.0;
}

// ---- pressing and swiping ------------------------------------------------------------------------------

void ParkingJam::StartTap(engine::Vec3 touchPosition) {
  ModuleClass::StartTap(touchPosition);
  if (!m_isInit || completed) return;
  const auto hit = RaycastFromScreen(touchPosition);
  if (hit && hit->object) {
    if (ParkingJamItem* item = GetItemByObject(*hit->object)) {
      // The grab only remembers the car. Nothing moves until Update has measured a long enough
      // swipe.
      if (ParkingJamItemTypeExt::CanMove(item->Config().Type)) m_currentItem = item;
      return;  // an obstacle is no car, and no press beside the board either
    }
  }
  // Pressing empty space or an object that is not interactable leaves the close-up; an
  // interactable hit that is no block keeps it open.
  if (!hit || !hit->object || !IsInteractable(*hit->object)) DeInitialize();
}

void ParkingJam::EndTap(engine::Vec3 touchPosition) {
  ModuleClass::EndTap(touchPosition);
  // Letting go before the swipe is long enough cancels the grab, so the car neither moves nor
  // shakes.
  if (!completed) m_currentItem.Reset();
}

engine::Vec3 ParkingJam::GetStartTouchPosition() const {
  // A touch takes precedence over a click, in the same order as in GetTouchPosition, so that both
  // ends of the swipe come from the same kind of pointer.
  if (touchstarted) return touchStartPosition;
  if (clickStarted) return clickStartPosition;
  return engine::Vec3(0.0F);
}

engine::Vec3 ParkingJam::GetTouchPosition() const {
  const engine::Input& input = world().input();
  if (input.touchCount() > 0) return engine::Vec3(input.GetTouch(0).position, 0.0F);
  return engine::Vec3(input.mousePosition(), 0.0F);
}

void ParkingJam::Update() {
  ModuleClass::Update();
  ParkingJamItem* item = m_currentItem.get();
  if (!item || !item->Mesh()) return;
  const engine::Vec3 start = GetStartTouchPosition();
  const engine::Vec3 current = GetTouchPosition();
  // The swipe reversed, as the board measures it.
  const engine::Vec2 d(start.x - current.x, start.y - current.y);

  // The car's length axis (the block's local z) as the player sees it on screen; its
  // world direction where no camera draws it.
  const engine::Object& mesh = *item->Mesh();
  // This axis must be the one Slide moves along, otherwise the car would not follow the finger.
  const engine::Vec3 up = item->transform().forward();
  engine::Vec2 axis(up.x, up.y);
  if (engine::Camera* camera = engine::Camera::main(world())) {
    const engine::Vec3 at = mesh.transform().position();
    const engine::Vec3 a = camera->WorldToScreenPoint(at);
    const engine::Vec3 b = camera->WorldToScreenPoint(at + up * 0.01F);
    const engine::Vec2 onScreen(b.x - a.x, b.y - a.y);
    // Projecting a point 0.01 units ahead gives the axis in screen space. When the car points
    // almost straight at the camera the two points coincide, and the world axis is kept instead.
    if (glm::length(onScreen) > 1e-4F) axis = onScreen;
  }
  // Normalizing a vector of almost no length would divide by nearly zero. The car stays grabbed,
  // so the next frame tries again.
  if (glm::length(axis) < 1e-6F) return;
  axis = glm::normalize(axis);
  // Example: a finger going from (100, 100) to (100, 180) gives d = (0, -80). For a car whose
  // forward points up the screen, along is -80, beyond the default 50, so isUp is false and the
  // direction is +z: the car moves up, with the finger.
  const float along = glm::dot(d, axis);
  // A swipe of exactly m_touchDistance is still too short. The grab is kept, so the same swipe can
  // grow past the limit in a later frame.
  if (std::abs(along) <= m_touchDistance) return;
  const bool isUp = along > 0.0F;
  CalcMoving(isUp, isUp ? engine::Vec3(0.0F, 0.0F, -1.0F) : engine::Vec3(0.0F, 0.0F, 1.0F));
  // One press gives at most one attempt, legal or not; without this a held finger would ask for a
  // move again in the next frame.
  m_currentItem.Reset();
}

// ---- moves ---------------------------------------------------------------------------------------------

ParkingJamItemSettings* ParkingJam::Entry(const ParkingJamItem* item) {
  for (ParkingJamItemSettings& s : m_items) {
    // The null check comes first because a null item would otherwise match an entry whose block is
    // missing.
    if (item && s.Item() == item) return &s;
  }
  return nullptr;
}

ParkingJamItem* ParkingJam::GetItemByObject(const engine::Object& obj) const {
  for (const ParkingJamItemSettings& s : m_items) {
    ParkingJamItem* item = s.Item();
    // Compares with the mesh, not the block's own object, since the mesh is what screen rays and
    // border triggers are matched against.
    if (item && item->Mesh() == &obj) return item;
  }
  return nullptr;
}

std::vector<BoardBlock> ParkingJam::Board() const {
  std::vector<BoardBlock> blocks;
  blocks.reserve(m_items.size());
  // Keeps the order and count of m_items, because callers use an index into m_items as an index
  // into this copy. A leaving car stays listed until Slide erases its entry.
  for (const ParkingJamItemSettings& s : m_items) blocks.push_back({s.m_id, s.m_type, s.m_align, s.m_items});
  return blocks;
}

bool ParkingJam::CanVerticalApply(const ParkingJamItemSettings& movingItem, bool isUp) const {
  // The index comes from pointer distance, so movingItem must be a reference to an element of
  // m_items; a copy would give a meaningless index.
  const auto index = static_cast<size_t>(&movingItem - m_items.data());
  return ParkingBoard::CanVerticalApply(Board(), index, isUp, m_cells);
}

bool ParkingJam::CanHorizontalApply(const ParkingJamItemSettings& movingItem, bool isLeft) const {
  const auto index = static_cast<size_t>(&movingItem - m_items.data());
  return ParkingBoard::CanHorizontalApply(Board(), index, isLeft, m_rows);
}

void ParkingJam::CalcMoving(bool isUp, engine::Vec3 direction) {
  // One car slides at a time. A swipe made meanwhile is dropped without a shake, as Update
  // releases the car afterwards.
  if (m_sliding) return;
  ParkingJamItemSettings* entry = Entry(m_currentItem.get());
  if (!entry || !entry->Item() || entry->Item()->IsRemoved()) return;
  // For a horizontal car isUp is passed on as isLeft; in both cases true means towards index 0.
  const bool legal =
      entry->m_align == Align::Horizontal ? CanHorizontalApply(*entry, isUp) : CanVerticalApply(*entry, isUp);
  if (!legal) {
    entry->Item()->FailMoving();
    return;
  }
  // Hands over the id, not the entry's pointer, because m_items may change while the routine is
  // suspended.
  StartRoutine(Slide(entry->m_id, direction));
}

bool ParkingJam::Moving() const {
  return m_sliding || m_clearing;
}

engine::Routine ParkingJam::Slide(int id, engine::Vec3 direction) {
  m_sliding = true;
  // Looked up again after each suspension, since an erase or clear of m_items would leave a stored
  // pointer dangling. The first match wins, so ids must be unique.
  auto find = [this, id]() -> ParkingJamItemSettings* {
    for (ParkingJamItemSettings& s : m_items) {
      if (s.m_id == id) return &s;
    }
    return nullptr;
  };
  // However the board is framed, a block that has come this far from its centre has left
  // it, border or not: the slide always ends.
  const engine::Object* root = m_root.get();
  float boardReach = 0.0F;
  if (root) {
    const engine::Vec3 scale = root->transform().lossyScale();
    // Twice the longer side in world units: with cells of 0.5, 8 by 8 and a root scale of 1, the
    // sides are 4 and the limit is 8.
    boardReach = 2.0F * std::max(m_size.x * static_cast<float>(m_rows) * std::abs(scale.x),
                                 m_size.y * static_cast<float>(m_cells) * std::abs(scale.z));
  }
  float removedFor = 0.0F;
  while (true) {
    co_await engine::NextFrame{};
    ParkingJamItemSettings* entry = find();
    ParkingJamItem* item = entry ? entry->Item() : nullptr;
    engine::Object* mesh = item ? item->Mesh() : nullptr;
    // A block that has disappeared meanwhile ends the loop, not the routine: m_sliding is still
    // released and completion still checked.
    if (!entry || !item || !mesh) break;
    const float dt = world().time().deltaTime;
    if (!item->IsRemoved()) {
      item->SetWay(item->transform().TransformDirection(direction));
      const float meshZ = mesh->transform().localScale().z;
      const float blockZ = item->transform().localScale().z;
      // Dividing by the block's z scale shortens the local step of blocks stretched to a greater
      // length. With dt 0.02, speed 5, mesh scale 1 and block scale 2 the step is 0.02 * 5 * 1 / 2
      // = 0.05. A zero block scale uses the factor 1 to avoid the division.
      const engine::Vec3 step = direction * dt * m_itemSpeed * (blockZ != 0.0F ? meshZ / blockZ : 1.0F);
      if (engine::KinematicMover* mover = item->Mover()) {
        mover->TranslateLocal(step);
      } else {
        mesh->transform().SetLocalPosition(mesh->transform().localPosition() + step);
      }
      if (root && boardReach > 0.0F &&
          glm::distance(mesh->transform().position(), root->transform().position()) > boardReach) {
        engine::log::Warning("[ParkingJam] {0}: block {1} left the board without meeting a border", object().Path(),
                             id);
        // Sets the same removed state as a border would, so the next frame goes on to the delay
        // and the erase below.
        item->ApplyRemove();
      }
      continue;
    }
    removedFor += dt;
    if (removedFor <= kRemoveDelay) continue;
    world().Destroy(&item->object());
    // The entry was found in this same pass with no suspension since, so its index still holds.
    // The erase invalidates entry, hence the break right after it.
    m_items.erase(m_items.begin() + (entry - m_items.data()));
    break;
  }
  m_sliding = false;
  // Must follow the erase, or the car that has just left would still be counted as remaining.
  CheckComplete();
}

void ParkingJam::OnBorderTrigger(engine::Object& obj) {
  ParkingJamItem* item = GetItemByObject(obj);
  // Objects that are no block of this board are ignored, and so is a second border touched by a
  // car already leaving. Destroying the block is left to Slide.
  if (!item || item->IsRemoved()) return;
  item->ApplyRemove();
}

void ParkingJam::CheckComplete() {
  const bool carLeft = std::any_of(m_items.begin(), m_items.end(), [](const ParkingJamItemSettings& s) {
    return ParkingJamItemTypeExt::CanMove(s.m_type);
  });
  // The m_clearing test keeps a second Clear from starting while the first is waiting.
  if (carLeft || m_clearing) return;
  StartRoutine(Clear());
}

engine::Routine ParkingJam::Clear() {
  m_clearing = true;
  for (const ParkingJamItemSettings& s : m_items) {
    if (ParkingJamItem* item = s.Item()) item->ForceRemove();
  }
  // Shown before the wait, so the button can already be pressed while the obstacles are dropping.
  if (engine::Object* button = m_pushButton.get()) button->SetActive(true);
  co_await engine::WaitSeconds{kRemoveDelay};
  for (const ParkingJamItemSettings& s : m_items) {
    // The blocks are fetched again after the wait instead of being kept across it, as one may have
    // gone in the meantime.
    if (ParkingJamItem* item = s.Item()) world().Destroy(&item->object());
  }
  m_items.clear();
  m_clearing = false;
}

void ParkingJam::OnPushButtonClick() {
  // Without the m_pushed test a second press during the return of the bomb would schedule a second
  // completion.
  if (completed || m_pushed) return;
  m_pushed = true;
  // The steps from here mirror LeaveCloseUp, except that the cover is hidden outright.
  if (engine::Object* cover = m_startModuleObject.get()) cover->SetActive(false);
  if (engine::Animator* anim = m_pushButtonAnim.get()) anim->SetTrigger("push");
  ResetBombCameraView(m_rotationTime);
  ResetPosition(m_rotationTime);
  SetLockRotation(false);
  m_isInit = false;
  m_currentItem.Reset();
  MarkTransition(m_rotationTime);
  // Reported once the bomb is back. If time runs out meanwhile the report arrives outside
  // Play, where the level controller holds it until Play resumes.
  Invoke(
      [this]() {
        // Checked again because the module may have become completed during the delay.
        if (!completed) CompletedModule();
      },
      m_rotationTime);
}

// ---- layout ---------------------------------------------------------------------------------------------

const ParkingJamItemConfig* ParkingJam::GetConfig(ParkingJamItemType type) const {
  // Returns a pointer into m_itemConfigs, valid as long as that vector is not changed, or null for
  // a type without a config.
  for (const ParkingJamItemConfig& c : m_itemConfigs) {
    if (c.Type == type) return &c;
  }
  return nullptr;
}

std::vector<int> ParkingJam::GetHorizontalCoordinates(const ParkingJamItemSettings& itemSettings) const {
  // Keeps distinct values in order of first appearance: a block three cells long down one column
  // gives one entry here and three in GetVerticalCoordinates.
  std::vector<int> out;
  for (const int cell : itemSettings.m_items) {
    if (std::find(out.begin(), out.end(), ParkingBoard::H(cell)) == out.end()) out.push_back(ParkingBoard::H(cell));
  }
  return out;
}

std::vector<int> ParkingJam::GetVerticalCoordinates(const ParkingJamItemSettings& itemSettings) const {
  std::vector<int> out;
  for (const int cell : itemSettings.m_items) {
    if (std::find(out.begin(), out.end(), ParkingBoard::V(cell)) == out.end()) out.push_back(ParkingBoard::V(cell));
  }
  return out;
}

const Protatype* ParkingJam::GetProtatype(const ParkingJamItemSettings& itemSettings) const {
  const ParkingJamItemConfig* config = GetConfig(itemSettings.m_type);
  if (!config || config->Protatypes.empty()) return nullptr;
  const size_t n = itemSettings.m_align == Align::Vertical ? GetVerticalCoordinates(itemSettings).size()
                                                           : GetHorizontalCoordinates(itemSettings).size();
  for (const Protatype& p : config->Protatypes) {
    // Length is one less than the number of cells covered, so a template with Length 1 fits a
    // block of two cells.
    if (static_cast<size_t>(p.Length + 1) == n) return &p;
  }
  // With no exact fit the first template serves, and Generate scales it to the block's cells
  // anyway.
  return &config->Protatypes.front();
}

float ParkingJam::GetHorizontalPosition(int index) const {
  // Centre of a cell, with the board centred on the root: for a cell size of 1 and 8 rows, index 0
  // lies at 0.5 - 4 = -3.5 and index 7 at 3.5. Here m_rows counts positions across local x, and
  // m_cells those along local z.
  return m_size.x * static_cast<float>(index) + m_size.x * 0.5F - m_size.x * static_cast<float>(m_rows) * 0.5F;
}

float ParkingJam::GetVerticalPosition(int index) const {
  return m_size.y * static_cast<float>(index) + m_size.y * 0.5F - m_size.y * static_cast<float>(m_cells) * 0.5F;
}

float ParkingJam::GetHorizontalPosition(const std::vector<int>& indices) const {
  if (indices.empty()) return 0.0F;
  float sum = 0.0F;
  for (const int i : indices) sum += GetHorizontalPosition(i);
  // The mean is the block's centre: indices 2 and 3 lie at -1.5 and -0.5 in that example, giving
  // -1.0.
  return sum / static_cast<float>(indices.size());
}

float ParkingJam::GetVerticalPosition(const std::vector<int>& indices) const {
  if (indices.empty()) return 0.0F;
  float sum = 0.0F;
  for (const int i : indices) sum += GetVerticalPosition(i);
  return sum / static_cast<float>(indices.size());
}

void ParkingJam::Generate() {
  engine::Object* root = m_root.get();
  // Row and cell counts below 1 are refused because they divide the board's size further down.
  if (!root || m_rows < 1 || m_cells < 1) {
    engine::log::Error("[ParkingJam] {0}: no board to lay out", object().Path());
    return;
  }
  // Blocks already there (an earlier layout) go; the cells alone describe the board.
  for (size_t i = root->childCount(); i > 0; --i) {
    // Walking backwards keeps the remaining indices valid if a destroyed child leaves the list at
    // once. Children without a ParkingJamItem stay.
    engine::Object* child = root->GetChild(i - 1);
    if (child->GetComponent<ParkingJamItem>()) world().Destroy(child);
  }
  engine::Object* bomb = m_bomb.get();
  const engine::Quat bombRotation = bomb ? bomb->transform().localRotation() : engine::Quat(1, 0, 0, 0);
  // The layout is done with the bomb unrotated, and its rotation is put back after the loop. A
  // return added in between would have to restore it as well.
  if (bomb) bomb->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));

  const engine::BoxCollider* extent = root->GetComponent<engine::BoxCollider>();
  const engine::Vec3 boardSize = extent ? extent->size : engine::Vec3(1.0F);
  // Cell size in the root's local units: a collider 4 wide with 8 rows gives 0.5. Without a
  // collider the board counts as 1 by 1.
  m_size = engine::Vec2(boardSize.x / static_cast<float>(m_rows), boardSize.z / static_cast<float>(m_cells));

  for (ParkingJamItemSettings& entry : m_items) {
    const ParkingJamItemConfig* config = GetConfig(entry.m_type);
    const Protatype* proto = GetProtatype(entry);
    if (!config || !proto || !proto->Item) {
      engine::log::Error("[ParkingJam] {0}: block {1} has no template for its type", object().Path(), entry.m_id);
      continue;
    }
    engine::Object* clone = world().Instantiate(*proto->Item, root);
    clone->SetActive(true);
    ParkingJamItem* item = clone->GetComponent<ParkingJamItem>();
    if (!item) {
      engine::log::Error("[ParkingJam] {0}: the template of block {1} is no ParkingJamItem", object().Path(),
                         entry.m_id);
      // The copy is already under the root at this point, so it is removed to leave no stray
      // object on the board.
      world().Destroy(clone);
      continue;
    }
    clone->name = "block_" + std::to_string(entry.m_id);
    entry.m_item = item;
    item->Create(*config);

    const std::vector<int> hs = GetHorizontalCoordinates(entry);
    const std::vector<int> vs = GetVerticalCoordinates(entry);
    engine::Transform& t = clone->transform();
    t.SetLocalPosition({GetHorizontalPosition(hs), 0.0F, GetVerticalPosition(vs)});
    // m_space is the share of one cell left free, taken off once per block and not per cell: with
    // a cell size of 1 and 0.25, two cells give 1.75 and one gives 0.75.
    const float lenH = m_size.x * static_cast<float>(hs.size()) - m_size.x * m_space;
    const float lenV = m_size.y * static_cast<float>(vs.size()) - m_space * m_size.y;
    const engine::Vec3 scale = t.localScale();
    const bool vertical = entry.m_align == Align::Vertical;
    // Local z is the block's length in both cases. A horizontal block is turned by 90 degrees
    // below, so its extent along the row goes into z and its width into x.
    t.SetLocalScale(vertical ? engine::Vec3(lenH, scale.y, lenV) : engine::Vec3(lenV, scale.y, lenH));
    const engine::Vec3 euler = t.localEulerAngles();
    // The quarter turn points local z towards +x, so that local -z leads to index 0 for both
    // alignments, as Update and GetSolveHint assume.
    t.SetLocalRotation(engine::QuatFromEulerDegrees({euler.x, vertical ? 0.0F : 90.0F, euler.z}));
  }
  if (bomb) bomb->transform().SetLocalRotation(bombRotation);
}

// ---- what a player sees -----------------------------------------------------------------------------------

const ParkingJamBorder* ParkingJam::BorderToward(engine::Vec3 from, engine::Vec3 worldDirection) const {
  const ParkingJamBorder* best = nullptr;
  float bestAhead = 0.0F;
  for (const engine::Ref<ParkingJamBorder>& border : m_borders) {
    const ParkingJamBorder* b = border.get();
    if (!b) continue;
    const float ahead = glm::dot(b->transform().position() - from, worldDirection);
    // Distance from the line of travel, which holds only for a worldDirection of unit length.
    const float aside = glm::length((b->transform().position() - from) - worldDirection * ahead);
    // The border straight ahead: far along the way, little to the side.
    const float score = ahead - 0.5F * aside;
    if (ahead > 0.0F && (!best || score > bestAhead)) {
      best = b;
      // Holds the score, not the plain distance: 5 ahead and 1 aside scores 4.5 and beats 6 ahead
      // and 4 aside, which scores 4.
      bestAhead = score;
    }
  }
  return best;
}

SolveHint ParkingJam::GetSolveHint() const {
  SolveHint hint;
  if (completed) return hint;
  SolveStep step;
  // A slide counts only inside the close-up; outside it the cover can be tapped while a car is
  // still on its way.
  if (m_pushed || world().time().time < m_transitionEnd || (m_isInit && Moving())) {
    step.verb = SolveVerb::Wait;
    hint.steps.push_back(step);
    return hint;
  }
  if (!m_isInit) {
    const engine::Object* cover = m_startModuleObject.get();
    step.target = cover && cover->activeInHierarchy() ? cover->Path() : object().Path();
    hint.steps.push_back(step);
    return hint;
  }
  if (const engine::Object* button = m_pushButton.get(); button && button->activeInHierarchy()) {
    step.target = button->Path();
    hint.steps.push_back(step);
    return hint;
  }
  // Every car whose lane is clear on the board as it shows, each swiped towards the border
  // it heads for. A car leaving never closes another's lane, so they can go in any order;
  // the next look at the board shows who else is free.
  const std::vector<BoardBlock> board = Board();
  for (size_t i = 0; i < m_items.size(); ++i) {
    const ParkingJamItem* item = m_items[i].Item();
    if (!item || !item->Mesh() || item->IsRemoved()) continue;
    // Tries the side of index 0 first and stops at the first usable one, so a car free both ways
    // yields a single drag. A free side without a border ahead falls through to the other.
    for (const bool towardZero : {true, false}) {
      if (!ParkingBoard::CanLeave(board, i, towardZero, m_rows, m_cells)) continue;
      const engine::Object& mesh = *item->Mesh();
      const engine::Vec3 way =
          item->transform().TransformDirection(engine::Vec3(0.0F, 0.0F, towardZero ? -1.0F : 1.0F));
      const ParkingJamBorder* border = BorderToward(mesh.transform().position(), way);
      if (!border) continue;
      SolveStep drag;
      drag.verb = SolveVerb::Drag;
      drag.target = mesh.Path();
      drag.to = border->object().Path();
      hint.steps.push_back(drag);
      break;
    }
  }
  return hint;
}

engine::Json ParkingJam::GetVisibleState() const {
  engine::Json view = engine::Json::object();
  view["closeUp"] = m_isInit;
  view["rows"] = m_rows;
  view["cells"] = m_cells;
  engine::Json blocks = engine::Json::array();
  for (const ParkingJamItemSettings& s : m_items) {
    const ParkingJamItem* item = s.Item();
    engine::Json b = engine::Json::object();
    b["id"] = s.m_id;
    b["cells"] = s.m_items;
    // Obstacles carry neither colour nor axis in the result, so a reader must test this flag
    // before looking for them.
    const bool obstacle = !ParkingJamItemTypeExt::CanMove(s.m_type);
    b["obstacle"] = obstacle;
    if (!obstacle) {
      b["color"] = TypeName(s.m_type);
      b["axis"] = AlignName(s.m_align);
    }
    // A block that was never built is still listed with its cells, but without path, shaking or
    // leaving.
    if (item) {
      if (const engine::Object* mesh = item->Mesh()) b["path"] = mesh->Path();
      b["shaking"] = item->IsShaking();
      b["leaving"] = item->IsRemoved();
    }
    blocks.push_back(b);
  }
  view["blocks"] = blocks;
  const engine::Object* button = m_pushButton.get();
  engine::Json push = engine::Json::object();
  // Needs the whole parent chain active, so a button under a hidden parent is reported as not
  // shown.
  push["shown"] = button && button->activeInHierarchy();
  if (button) push["path"] = button->Path();
  view["pushButton"] = push;
  const engine::Object* cover = m_startModuleObject.get();
  view["cover"] = cover && cover->activeInHierarchy();
  return view;
}

DEFUSE_COMPONENT_TYPE(ParkingJam)

}  // namespace game
