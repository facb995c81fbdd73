#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {
class Object;
}

namespace game {

/// Builds a dragged wire out of short segments laid on a flat board.
///
/// The board is the x-y plane of a container node ("MeshParent") placed on this object:
/// every segment lies in it with local z = 0. The chain grows one segment length at a time
/// from the end of the previous segment towards the pointer, each segment hanging from a
/// pivot node at its far end, so a long, fast drag still gives an unbroken wire. Directions
/// and distances are measured in the board plane, so the wire draws the same however the
/// bomb is turned.
///
/// Segments live on the drawn-wire render layer and carry no collider: the module's ray
/// casts never meet them.
class MeshDrawing : public engine::Component {
  DEFUSE_COMPONENT(MeshDrawing)

 public:
  // ---- content ------------------------------------------------------------------------------
  /// Material of every segment.
  engine::Material _meshMaterial;
  /// Shape of one segment; it stands on its local y axis.
  engine::PrimitiveType _primitiveType = engine::PrimitiveType::Cylinder;
  /// Least distance in the board plane between the pointer and the chain's end before a
  /// new segment is laid.
  float _directionToMouse = 1.0F;
  /// Local scale of a segment (the unit primitive is one unit long).
  engine::Vec3 _meshScale{1.0F};
  /// Spacing between consecutive segment ends, in segment lengths.
  float _connectableMultiple = 1.0F;
  /// Extra local rotation (Euler degrees) of every segment after the first.
  engine::Vec3 _rotationOffset{0.0F};

  template <typename T>
  static void DescribeFields(T& t) {
    t("_meshMaterial", &MeshDrawing::_meshMaterial)("_primitiveType", &MeshDrawing::_primitiveType)(
        "_directionToMouse", &MeshDrawing::_directionToMouse)("_meshScale", &MeshDrawing::_meshScale)(
        "_connectableMultiple", &MeshDrawing::_connectableMultiple)("_rotationOffset", &MeshDrawing::_rotationOffset);
  }

  // ---- building ---------------------------------------------------------------------------------
  /// A fresh, empty container "MeshParent" under this object.
  void CreateMeshParent();
  /// The hidden template segment; also measures the segment length.
  void InitMesh();

  /// Starts a chain: a first segment stands on the contact point `point`, where the press
  /// at `clickPosition` (world) began.
  void SetStartState(engine::Object& point, engine::Vec3 clickPosition);
  /// Lays one segment towards the world point.
  engine::Object* Draw(engine::Vec3 point);
  /// Lays segments until the chain reaches the world point (one more than the whole
  /// segment lengths between the last segment and the point).
  std::vector<engine::Object*> DrawToPoint(engine::Vec3 pointPosition);
  /// True when the pointer is far enough from the chain's end for another segment.
  [[nodiscard]] bool IsCanDraw(engine::Vec3 hitPoint) const;
  /// Removes the whole chain (at the end of the frame) and forgets its end.
  void DestroyMeshes();

  /// A pivot "MeshParent" at the far end of `newMesh`, turned like it.
  engine::Object* CreateParentForMesh(engine::Object& newMesh);
  /// Points `newMesh` from the chain's end towards `position` and hangs it one spacing on.
  void SetNewMeshRotation(engine::Object& newMesh, engine::Vec3 position);
  /// Puts `node` back onto the board plane (local z = 0 in the container).
  void ResetLocalZPosition(engine::Object& node) const;

  // ---- state --------------------------------------------------------------------------------------
  [[nodiscard]] engine::Object* meshPartsParent() const { return _meshPartsParent.get(); }
  [[nodiscard]] engine::Object* templateMesh() const { return _mesh.get(); }
  [[nodiscard]] engine::Object* lastMesh() const { return _lastMesh.get(); }
  [[nodiscard]] engine::Object* lastParentMesh() const { return _lastParentMesh.get(); }
  /// Length of one segment in world units.
  [[nodiscard]] float upOffset() const { return _upOffset; }
  /// The pivots of the live chain, first segment first.
  [[nodiscard]] const std::vector<engine::Ref<engine::Object>>& meshList() const { return _meshList; }

 private:
  engine::Object* SpawnMesh(engine::Vec3 position);
  /// `worldPoint` seen in the container's frame with z dropped.
  [[nodiscard]] engine::Vec3 OnBoard(engine::Vec3 worldPoint) const;

  engine::Ref<engine::Object> _meshPartsParent;
  engine::Ref<engine::Object> _mesh;
  engine::Ref<engine::Object> _lastParentMesh;
  engine::Ref<engine::Object> _lastMesh;
  float _upOffset = 0.0F;
  std::vector<engine::Ref<engine::Object>> _meshList;
};

}  // namespace game
