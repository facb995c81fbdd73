#pragma once

#include "game/app/ui/view_factory.h"

namespace game {

/// Instantiates the template in the template's world, whose container injects the copy
/// (so the view gets its presenter and services), then hands the view its properties. The
/// copy is a root of the active scene until UIManager parents it.
class CustomViewFactory : public ViewFactory {
 public:
  AbstractView* Create(std::shared_ptr<IViewProperties> properties, const engine::Object& viewTemplate) override;
};

}  // namespace game
