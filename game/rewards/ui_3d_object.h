#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace engine {
class ContentLibrary;
}

namespace game {

/// An axis-aligned box given by its centre and size.
struct UI3DBounds {
  engine::Vec3 center{0.0F};
  engine::Vec3 size{0.0F};

  template <typename T>
  static void DescribeFields(T& t) {
    t("center", &UI3DBounds::center)("size", &UI3DBounds::size);
  }
};

/// Shows a 3D reward model inside a UI frame: the holder's authored border box, in its
/// local space, is the room the model must fill. The model is scaled uniformly so that its
/// mesh bounds fit the box on every axis and moved so that those bounds sit centred in it.
class UI3DObject : public engine::Component {
  DEFUSE_COMPONENT(UI3DObject)

 public:
  UI3DBounds m_BorderBounds;
  engine::Vec3 m_EulerAngles{0.0F};

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_BorderBounds", &UI3DObject::m_BorderBounds)("m_EulerAngles", &UI3DObject::m_EulerAngles);
  }

  /// Places a clone of the template at this resource path (nothing placed when absent).
  engine::Transform* Setup(engine::ContentLibrary& content, const std::string& path);
  /// Places `model`: a clone of it with `makeClone`, the object itself otherwise (it is
  /// moved under the holder). Returns the placed model's transform. A model without any
  /// visible mesh has nothing to fit: it is destroyed and null is returned. With no model
  /// the holder is only emptied and the current model's transform returned.
  engine::Transform* Setup(engine::Object* model, bool makeClone);
  /// Destroys every child of the holder.
  void ClearModel();
  [[nodiscard]] engine::Transform* GetTargetTransform() const;

  /// The world box of the last placed model's meshes, before it was fitted.
  [[nodiscard]] const UI3DBounds& NewObjectBounds() const { return m_NewObjectBounds; }
  [[nodiscard]] engine::Vec3 LastEulerAngles() const { return m_LastEulerAngles; }

  /// The uniform scale that fits a box of `model` size into `frame`: the smallest ratio
  /// over the axes on which the model has extent.
  [[nodiscard]] static float Calculate3DObjectScale(engine::Vec3 frame, engine::Vec3 model);

 private:
  void ClearModelExcept(const engine::Object* keep);

  UI3DBounds m_NewObjectBounds;
  engine::Ref<engine::Object> m_TargetTransform;
  engine::Vec3 m_LastEulerAngles{0.0F};
};

}  // namespace game
