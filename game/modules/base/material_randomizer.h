#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

/// Gives a group of renderers one look chosen at random when created, so copies of a bomb
/// part vary (a case in one of several colours).
class MaterialRandomizer : public engine::Component {
  DEFUSE_COMPONENT(MaterialRandomizer)

 public:
  std::vector<engine::Material> materials;
  std::vector<engine::Ref<engine::MeshRenderer>> meshes;

  template <typename T>
  static void DescribeFields(T& t) {
    t("materials", &MaterialRandomizer::materials)("meshes", &MaterialRandomizer::meshes);
  }

  void Awake() override;
};

}  // namespace game
