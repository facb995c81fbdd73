#pragma once

#include <memory>

namespace engine {
class Object;
}

namespace game {

class AbstractView;
class IViewProperties;

/// Creates a live view from a template and the properties it opens with.
class ViewFactory {
 public:
  virtual ~ViewFactory() = default;
  /// The view on the new object, or null (nothing is left behind) when the template holds
  /// no view.
  virtual AbstractView* Create(std::shared_ptr<IViewProperties> properties, const engine::Object& viewTemplate) = 0;
};

}  // namespace game
