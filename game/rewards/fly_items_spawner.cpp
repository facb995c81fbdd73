#include "game/rewards/fly_items_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/app/ui/coins_panel_presenter.h"
#include "game/app/ui/coins_panel_view.h"
#include "game/rewards/fly_item_to_ui.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FlyItemsSpawner)

namespace {

void SetLayerRecursively(engine::Object& object, int layer) {
  object.SetLayer(layer);
  for (size_t i = 0; i < object.childCount(); ++i) SetLayerRecursively(*object.GetChild(i), layer);
}

/// The distance along `ray` to the plane through `point` with normal `normal`. A ray that
/// points away from the plane is turned round (same origin, opposite direction) so that a
/// target on the far side of the camera still has a spot on the plane. 0 when the ray runs
/// parallel to the plane.
float CastOntoPlane(engine::Ray& ray, engine::Vec3 normal, engine::Vec3 point) {
  const float facing = glm::dot(normal, ray.direction);
  if (std::abs(facing) < 1e-6F) return 0.0F;
  const float distance = glm::dot(point - ray.origin, normal) / facing;
  if (distance >= 0.0F) return distance;
  ray.direction = -ray.direction;
  return -distance;
}

}  // namespace

void FlyItemsSpawner::RunOnce(Callback& callback) {
  if (!callback) return;
  Callback run = std::move(callback);
  callback = nullptr;
  run();
}

// A UI anchor is placed in screen pixels, not in the start camera's world: the burst starts
// on the spawn plane (through the spawner, facing the camera) right under the anchor's
// place on screen.
engine::Vec3 FlyItemsSpawner::StartPoint(const engine::Camera& startCamera) const {
  switch (eFlyItemStartPositionType) {
    case EFlyItemStartPositionType::fixedPosition:
      return m_StartPosition;
    case EFlyItemStartPositionType::transformAnchor: {
      engine::Object* anchor = m_StartPositionTransformAnchor.get();
      if (!anchor) return m_StartPosition;
      auto* rect = anchor->GetComponent<engine::RectTransform>();
      if (!rect) return anchor->transform().position();
      engine::Ray ray = startCamera.ScreenPointToRay(rect->screenPosition());
      const engine::Vec3 forward = glm::normalize(startCamera.transform().forward());
      const float distance = CastOntoPlane(ray, forward, transform().position());
      return distance > 0.0F ? ray.GetPoint(distance) : transform().position();
    }
    case EFlyItemStartPositionType::spawnerPosition:
      return transform().position();
  }
  return m_StartPosition;
}

// UI elements are placed in screen pixels, so a rectangle or the coins counter gives a
// screen point; the fixed finish point is read the way its canvas draws: in pixels for a
// screen overlay, in world space otherwise.
std::pair<engine::Vec3, bool> FlyItemsSpawner::FinishPoint() const {
  switch (eFlyItemFinishPositionType) {
    case EFlyItemFinishPositionType::rectAnchor:
      if (engine::RectTransform* rect = m_UITargetElement.get())
        return {engine::Vec3(rect->screenPosition(), 0.0F), true};
      return {engine::Vec3(0.0F), false};
    case EFlyItemFinishPositionType::coinsCounter: {
      // Without a coins panel the flight ends at the world origin.
      CoinsPanelView* panel = world().FindObjectOfType<CoinsPanelView>();
      if (!panel) return {engine::Vec3(0.0F), false};
      panel->ShowCoinsBar();
      if (auto* rect = panel->GetComponent<engine::RectTransform>()) {
        return {engine::Vec3(rect->screenPosition(), 0.0F), true};
      }
      return {panel->transform().position(), false};
    }
    case EFlyItemFinishPositionType::finishPosition: {
      const engine::Canvas* canvas = m_Canvas.get();
      const bool overlay = canvas && canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay;
      return {m_FinishFixedPosition, overlay};
    }
  }
  return {engine::Vec3(0.0F), false};
}

void FlyItemsSpawner::Play(Callback onPlayFirstElementFinished, Callback onPlayLastElementFinished, bool notUseRay,
                           bool notChangeLayer) {
  m_IsPlaying = true;
  // The previous flight stops being the current one before it is cleared, so that its
  // late callbacks do not end the new flight's IsPlaying.
  m_flight.reset();
  Clear();
  auto flight = std::make_shared<Flight>();
  flight->onFirst = std::move(onPlayFirstElementFinished);
  flight->onLast = std::move(onPlayLastElementFinished);
  m_flight = flight;

  auto cannotStart = [this, &flight] {
    m_IsPlaying = false;
    m_flight.reset();
    RunOnce(flight->onFirst);
    RunOnce(flight->onLast);
  };

  engine::Camera* startCamera = m_StartCamera.get();
  engine::Camera* finishCamera = m_FinishCamera.get();
  engine::Object* itemTemplate = m_FlyItemTemplate.get();
  if (!startCamera || !finishCamera || !itemTemplate || m_SpawnItemsCount <= 0) {
    cannotStart();
    return;
  }

  const engine::Vec3 start = StartPoint(*startCamera);
  if (eFlyItemFinishPositionType == EFlyItemFinishPositionType::coinsCounter) {
    if (const CoinsPanelView* panel = world().FindObjectOfType<CoinsPanelView>()) {
      flight->countSeconds = CoinsPanelPresenter::kCountDelay + panel->updateDuration;
    }
  }
  const engine::Vec3 forward = glm::normalize(startCamera->transform().forward());
  const auto [finish, finishIsScreenPoint] = FinishPoint();
  const engine::Vec3 viewport =
      finishIsScreenPoint ? finishCamera->ScreenToViewportPoint(finish) : finishCamera->WorldToViewportPoint(finish);
  engine::Ray ray = finishCamera->ViewportPointToRay(viewport);
  const float hitDistance = CastOntoPlane(ray, forward, start);
  if (!(hitDistance > 0.0F)) {
    cannotStart();
    return;
  }
  const engine::Vec3 target = notUseRay ? finish : ray.GetPoint(hitDistance);

  engine::Random& random = world().random();
  const engine::Quat cameraRotation = startCamera->transform().rotation();
  const engine::Vec3 cameraUp = startCamera->transform().up();
  flight->pending = m_SpawnItemsCount;
  for (int i = 0; i < m_SpawnItemsCount; ++i) {
    engine::Object* clone = world().Instantiate(*itemTemplate, &object());
    auto* item = clone->GetComponent<FlyItemToUI>();
    if (!item) item = clone->AddComponent<FlyItemToUI>();
    m_FlyItemToUI.push_back(item);

    clone->transform().SetRotation(cameraRotation);
    const float angle = random.Range(-180.0F, 180.0F);
    const engine::Vec3 direction = glm::angleAxis(glm::radians(angle), forward) * cameraUp;
    clone->transform().SetPosition(start + direction * random.Range(0.0F, m_SpawnMaxOffset));
    item->ShowAppearanceAnimation(m_AppearanceDelay, m_AppearanceDuration);
    if (!notChangeLayer) SetLayerRecursively(*clone, engine::layers::kUI);
    clone->transform().SetLocalScale(m_Scale);

    const float delay = random.Range(m_FlyDelay.x, m_FlyDelay.y);
    const float duration = random.Range(m_FlyDuration.x, m_FlyDuration.y);
    const bool first = i == 0;
    engine::Ref<FlyItemsSpawner> self(this);
    item->ShowFlyAnimation(*startCamera, target, m_FlyOffsetPositions, delay, duration,
                           [self, flight, first](FlyItemToUI& landed) {
                             if (FlyItemsSpawner* spawner = self.get()) spawner->OnItemFinished(flight, first, landed);
                           });
  }
}

void FlyItemsSpawner::OnItemFinished(const std::shared_ptr<Flight>& flight, bool first, FlyItemToUI& item) {
  // "First" is the first item spawned, which need not be the first to land.
  if (first) {
    flight->firstLandedAt = world().time().time;
    RunOnce(flight->onFirst);
  }
  std::erase(m_FlyItemToUI, &item);
  // Outside a frame the item goes at once: it is not touched after this.
  if (!item.IsBeingDestroyed() && !item.object().isDestroyed()) world().Destroy(&item.object());
  if (--flight->pending > 0) return;
  // The coins counter starts counting up to the credit that the first item's landing paid;
  // when that item is also the last to land, the flight ends once the counter shows the
  // whole credit, so that whatever follows the flight does not cut the count short.
  const double counted = flight->firstLandedAt + flight->countSeconds - world().time().time;
  if (counted > 0.0 && isActiveAndEnabled()) {
    flight->waitForCount = StartRoutine(FinishAfter(flight, counted));
    return;
  }
  FinishFlight(flight);
}

engine::Routine FlyItemsSpawner::FinishAfter(std::shared_ptr<Flight> flight, double seconds) {
  co_await engine::WaitSeconds{seconds};
  flight->waitForCount = {};
  FinishFlight(flight);
}

void FlyItemsSpawner::FinishFlight(const std::shared_ptr<Flight>& flight) {
  if (m_flight == flight) {
    m_IsPlaying = false;
    m_flight.reset();
  }
  RunOnce(flight->onLast);
}

void FlyItemsSpawner::Clear() {
  // A flight that only waits for the counter ends now.
  if (m_flight && m_flight->waitForCount) {
    std::shared_ptr<Flight> waiting = m_flight;
    StopRoutine(waiting->waitForCount);
    waiting->waitForCount = {};
    FinishFlight(waiting);
  }
  // Each item's finish callback takes it off the list, so the walk goes over a copy. The
  // callbacks may destroy items (outside a frame at once), so the copy holds references
  // that notice.
  std::vector<engine::Ref<FlyItemToUI>> items(m_FlyItemToUI.begin(), m_FlyItemToUI.end());
  m_FlyItemToUI.clear();
  for (const auto& ref : items) {
    if (FlyItemToUI* item = ref.get()) item->object().SetActive(false);
    if (FlyItemToUI* item = ref.get()) item->RunPendingFinish();
    if (FlyItemToUI* item = ref.get(); item && !item->object().isDestroyed()) world().Destroy(&item->object());
  }
}

void FlyItemsSpawner::OnEnable() {
  m_IsPlaying = false;
  Clear();
}

void FlyItemsSpawner::OnApplicationPause(bool paused) {
  if (paused) Clear();
}

}  // namespace game
