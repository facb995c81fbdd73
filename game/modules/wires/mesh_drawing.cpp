#include "game/modules/wires/mesh_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {
// A drag across the whole board never needs more; the cap only guards against content
// with a segment length of almost nothing.
constexpr int kMaxSegmentsPerCall = 1000;
}  // namespace

void MeshDrawing::CreateMeshParent() {
  _meshList.clear();
  _meshPartsParent = world().CreateObject("MeshParent", &object());
}

void MeshDrawing::InitMesh() {
  engine::Object* mesh = world().CreateObject("Mesh", &object());
  auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
  renderer->mesh.type = _primitiveType;
  renderer->material = _meshMaterial;
  mesh->transform().SetLocalScale(_meshScale);
  mesh->transform().SetLocalRotation(engine::Quat(1.0F, 0.0F, 0.0F, 0.0F));
  mesh->SetLayer(engine::layers::kDrawnWire);
  // The length along the segment's own axis, in world units: measuring the world box instead
  // would give a wrong length whenever the bomb happens to be turned when the module starts.
  _upOffset = renderer->localBounds().size().y * mesh->transform().lossyScale().y;
  mesh->SetActive(false);
  _mesh = mesh;
}

engine::Vec3 MeshDrawing::OnBoard(engine::Vec3 worldPoint) const {
  engine::Vec3 local = _meshPartsParent->transform().InverseTransformPoint(worldPoint);
  local.z = 0.0F;
  return local;
}

engine::Object* MeshDrawing::SpawnMesh(engine::Vec3 position) {
  if (!_meshPartsParent) CreateMeshParent();
  if (!_mesh) InitMesh();
  engine::Object* container = _meshPartsParent.get();
  engine::Object* clone = world().Instantiate(*_mesh, container);
  clone->SetActive(true);
  clone->transform().SetLocalPosition(OnBoard(position));

  if (!_lastMesh) {
    // The first segment of a chain hangs from a pivot at its own end and starts upright.
    engine::Object* pivot = CreateParentForMesh(*clone);
    clone->SetParent(pivot, true);
    pivot->transform().SetLocalRotation(engine::Quat(1.0F, 0.0F, 0.0F, 0.0F));
    clone->transform().SetLocalRotation(engine::Quat(1.0F, 0.0F, 0.0F, 0.0F));
    _lastParentMesh = pivot;
  } else {
    SetNewMeshRotation(*clone, position);
  }

  clone->SetLayer(engine::layers::kDrawnWire);
  _lastMesh = clone;
  _meshList.emplace_back(clone->parent());
  return clone;
}

engine::Object* MeshDrawing::CreateParentForMesh(engine::Object& newMesh) {
  engine::Object* pivot = world().CreateObject("MeshParent", _meshPartsParent.get());
  const engine::Transform& mesh = newMesh.transform();
  pivot->transform().SetPosition(mesh.position() + mesh.up() * (_upOffset * 0.5F));
  pivot->transform().SetLocalRotation(mesh.localRotation());
  return pivot;
}

void MeshDrawing::SetNewMeshRotation(engine::Object& newMesh, engine::Vec3 position) {
  engine::Object* last = _lastParentMesh.get();
  engine::Transform& board = _meshPartsParent->transform();
  const engine::Vec3 from = last ? last->transform().position() : board.position();

  // The turn in the board plane that stands the segment's axis on the way to the pointer.
  const engine::Vec3 direction = board.InverseTransformDirection(position - from);
  const float angle = (direction.x == 0.0F && direction.y == 0.0F) ? 0.0F : std::atan2(-direction.x, direction.y);
  newMesh.transform().SetLocalRotation(glm::angleAxis(angle, engine::Vec3(0.0F, 0.0F, 1.0F)));

  engine::Object* pivot = CreateParentForMesh(newMesh);
  newMesh.SetParent(pivot, true);
  pivot->transform().SetPosition(from + newMesh.transform().up() * (_upOffset * _connectableMultiple));
  ResetLocalZPosition(*pivot);
  newMesh.transform().SetLocalRotation(newMesh.transform().localRotation() *
                                       engine::QuatFromEulerDegrees(_rotationOffset));
  _lastParentMesh = pivot;
}

void MeshDrawing::ResetLocalZPosition(engine::Object& node) const {
  engine::Vec3 local = node.transform().localPosition();
  local.z = 0.0F;
  node.transform().SetLocalPosition(local);
}

void MeshDrawing::SetStartState(engine::Object& point, engine::Vec3 clickPosition) {
  engine::Object* first = SpawnMesh(clickPosition);
  first->transform().SetPosition(point.transform().position());
  first->transform().SetRotation(point.transform().rotation());
}

engine::Object* MeshDrawing::Draw(engine::Vec3 point) {
  return SpawnMesh(point);
}

std::vector<engine::Object*> MeshDrawing::DrawToPoint(engine::Vec3 pointPosition) {
  const engine::Object* last = _lastMesh.get();
  const float spacing = _upOffset * _connectableMultiple;
  int count = 0;
  if (last && spacing > 0.0F) {
    const float distance = glm::distance(pointPosition, last->transform().position());
    count = static_cast<int>(std::min(std::floor(distance / spacing), static_cast<float>(kMaxSegmentsPerCall)));
  }
  std::vector<engine::Object*> laid;
  laid.reserve(static_cast<size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) laid.push_back(SpawnMesh(pointPosition));
  return laid;
}

bool MeshDrawing::IsCanDraw(engine::Vec3 hitPoint) const {
  const engine::Object* last = _lastParentMesh.get();
  if (!last || !_meshPartsParent) return false;
  // Only the part of the way that runs along the board counts.
  const engine::Vec3 normal = glm::normalize(_meshPartsParent->transform().forward());
  engine::Vec3 offset = hitPoint - last->transform().position();
  offset -= normal * glm::dot(offset, normal);
  return glm::length(offset) >= _directionToMouse;
}

void MeshDrawing::DestroyMeshes() {
  for (const auto& pivot : _meshList) {
    if (engine::Object* node = pivot.get()) world().Destroy(node);
  }
  _meshList.clear();
  _lastMesh.Reset();
  _lastParentMesh.Reset();
}

DEFUSE_COMPONENT_TYPE(MeshDrawing)

}  // namespace game
