/*
 * Puts a model under the holder, measures the world box of its meshes and then scales and moves it
 * to fill the border box. Setup empties the holder first, so one model is shown at a time.
 * Measuring comes after the rotation and before the fit, because both scale and shift are worked
 * out from that unfitted box.
 */
#include "game/rewards/ui_3d_object.h"

#include <cmath>
#include <limits>

#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace game {

DEFUSE_COMPONENT_TYPE(UI3DObject)

namespace {

// With w = 0 the matrix's translation drops out, leaving rotation and scale, as a size or an
// offset needs.
engine::Vec3 TransformVector(const engine::Mat4& m, engine::Vec3 v) {
  return engine::Vec3(m * engine::Vec4(v, 0.0F));
}

bool HasSize(engine::Vec3 size) {
  return size.x != 0.0F || size.y != 0.0F || size.z != 0.0F;
}

}  // namespace

// For frame (4, 2, 1) and model (2, 2, 0) the ratios are 2 and 1, the flat axis is skipped, and
// the scale is 1. A model with no extent at all leaves infinity, which becomes 1.
float UI3DObject::Calculate3DObjectScale(engine::Vec3 frame, engine::Vec3 model) {
  float scale = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    // A flat model (no depth, say) fits any room on that axis.
    if (model[axis] == 0.0F) continue;
    scale = std::min(scale, std::abs(frame[axis] / model[axis]));
  }
  return std::isfinite(scale) ? scale : 1.0F;
}

engine::Transform* UI3DObject::GetTargetTransform() const {
  engine::Object* target = m_TargetTransform.get();
  return target ? &target->transform() : nullptr;
}

void UI3DObject::ClearModel() {
  ClearModelExcept(nullptr);
}

void UI3DObject::ClearModelExcept(const engine::Object* keep) {
  std::vector<engine::Object*> children;
  // The children are listed before any is destroyed, so the index loop never walks a list that is
  // changing.
  for (size_t i = 0; i < object().childCount(); ++i) children.push_back(object().GetChild(i));
  for (engine::Object* child : children) {
    if (child != keep) world().Destroy(child);
  }
}

engine::Transform* UI3DObject::Setup(engine::ContentLibrary& content, const std::string& path) {
  return Setup(content.LoadTemplate(path), true);
}

engine::Transform* UI3DObject::Setup(engine::Object* model, bool makeClone) {
  // A model handed over as it is may already be one of the holder's children.
  ClearModelExcept(makeClone ? nullptr : model);
  if (!model) return GetTargetTransform();

  const engine::Vec3 templateScale = model->transform().localScale();
  engine::Object* placed = model;
  if (makeClone) {
    placed = world().Instantiate(*model, &object());
  } else {
    model->SetParent(&object(), false);
  }
  m_TargetTransform = placed;
  engine::Transform& target = placed->transform();
  target.SetLocalScale(templateScale);
  target.SetLocalPosition(engine::Vec3(0.0F));
  // The rotation has to be set before the boxes are read, since turning a model changes its
  // axis-aligned bounds.
  target.SetLocalEulerAngles(m_EulerAngles);
  m_LastEulerAngles = m_EulerAngles;

  bool any = false;
  engine::Vec3 lo(0.0F);
  engine::Vec3 hi(0.0F);
  for (const engine::MeshRenderer* renderer : placed->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const engine::MeshBounds box = renderer->bounds();
    // An empty box would stretch the union towards its own position. The first real box replaces
    // the zero start values instead of joining them, so the origin is not drawn in either.
    if (!HasSize(box.size())) continue;
    lo = any ? glm::min(lo, box.min) : box.min;
    hi = any ? glm::max(hi, box.max) : box.max;
    any = true;
  }
  m_NewObjectBounds = {(lo + hi) * 0.5F, glm::abs(hi - lo)};
  if (!HasSize(m_NewObjectBounds.size)) {
    placed->SetActive(false);
    world().Destroy(placed);
    m_TargetTransform = nullptr;
    return nullptr;
  }

  const engine::Transform& holder = transform();
  const engine::Vec3 holderPosition = holder.position();
  const engine::Vec3 frameCenter = holder.TransformPoint(m_BorderBounds.center);
  // A rotated or mirrored holder can make components negative; a size needs their magnitude.
  const engine::Vec3 frameSize = glm::abs(TransformVector(holder.localToWorldMatrix(), m_BorderBounds.size));
  const float scale = Calculate3DObjectScale(frameSize, m_NewObjectBounds.size);
  // Multiplies the scale the model already had, because the box was measured with that scale
  // applied.
  target.SetLocalScale(target.localScale() * scale);
  // The model scales about its origin, which sits on the holder; moving it by this much
  // brings the scaled box's centre onto the frame's centre.
  const engine::Vec3 shift = (frameCenter - holderPosition) - scale * (m_NewObjectBounds.center - holderPosition);
  // The shift is in world units and is turned into the holder's space for the local position. On
  // one axis, with holder at 10, frame centre 13, model centre 11 and scale 2, the shift is 3 - 2
  // = 1: the scaled centre lies at 12 and moves to 13.
  target.SetLocalPosition(TransformVector(holder.worldToLocalMatrix(), shift));
  return &target;
}

}  // namespace game
