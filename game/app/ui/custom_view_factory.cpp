/*
 * Turns a template object into a live view: it checks that the template holds one, instantiates a
 * copy and returns the copy's view with its properties set.
 */
#include "game/app/ui/custom_view_factory.h"

#include "engine/core/check.h"
#include "engine/core/world.h"
#include "game/app/ui/abstract_view.h"

namespace game {

AbstractView* CustomViewFactory::Create(std::shared_ptr<IViewProperties> properties,
                                        const engine::Object& viewTemplate) {
  // Checked before anything is instantiated, so a wrong template leaves no stray copy in the
  // scene.
  DEFUSE_CHECK_OR_RETURN(viewTemplate.GetComponent<AbstractView>(), nullptr,
                         "CustomViewFactory: the template {0} holds no view", viewTemplate.name);
  engine::World& world = viewTemplate.world();
  engine::Object* copy = world.Instantiate(viewTemplate);
  auto* view = copy->GetComponent<AbstractView>();
  view->SetProperties(std::move(properties));
  return view;
}

}  // namespace game
