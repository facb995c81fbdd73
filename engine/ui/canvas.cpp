/*
 * Keeps a shared list of enabled canvases and derives from it the roots to draw and the frame
 * their trees start from. Enabling adds a canvas, while disabling or destroying removes it.
 * Queries filter the list by world and state and return fresh vectors, so callers may change
 * canvases while iterating the result.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/component_lookup.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(Canvas)

namespace {
// Canvases register themselves while enabled so that the UI passes need not search every
// object of the world each frame. All worlds live on the main thread.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
void Unregister(Canvas* c) {
  std::erase(Registry(), c);
}
}  // namespace

Canvas::~Canvas() {
  // The registry holds raw pointers, so none may outlive its canvas.
  Unregister(this);
}

void Canvas::OnEnable() {
  // A second entry would make the canvas be walked twice per pass.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void Canvas::OnDisable() {
  Unregister(this);
}
void Canvas::OnDestroy() {
  Unregister(this);
}

bool Canvas::isRootCanvas() const {
  for (const Object* o = object().parent(); o; o = o->parent()) {
    // The enabled flag is not checked, so a canvas under a disabled one still counts as nested.
    if (ui::Find<Canvas>(*o)) return false;
  }
  return true;
}

float Canvas::scaleFactor() const {
  const auto* scaler = ui::Find<CanvasScaler>(object());
  if (!scaler || !scaler->enabled()) return 1.0F;
  const Screen& screen = world().screen();
  return scaler->ScaleFactorFor(Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
}

RectFrame Canvas::RootFrame() const {
  const Screen& screen = world().screen();
  const Vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
  const float s = scaleFactor();
  const Vec2 size = pixels / s;
  RectFrame f;
  // Scaling applies first, then the shift to the screen centre. On a 1080 pixel wide screen at
  // factor 2 the rect spans -270 to 270, and -270 maps to -540 + 540 = 0.
  f.toScreen = ui::Translate(pixels * 0.5F) * ui::Scale(Vec2(s));
  f.rect = {-size.x * 0.5F, -size.y * 0.5F, size.x, size.y};
  return f;
}

std::vector<Canvas*> Canvas::EnabledCanvases(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry()) {
    if (&c->world() == &world && c->object().isLive() && !c->isDestroyed() && c->isActiveAndEnabled()) {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> out = EnabledCanvases(world);
  std::erase_if(out, [](const Canvas* c) { return !c->isRootCanvas(); });
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace engine
