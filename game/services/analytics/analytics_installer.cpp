/*
 * Opens the durable event queue, publishes it through the container, and adds an uploader to the
 * world when a usable address is configured. CreateServices separately builds the objects that
 * produce the events. The bindings have to be in place before the adapters are injected, because
 * AnalyticsManager::Inject looks for the queue at that moment.
 */
#include "game/services/analytics/analytics_installer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/curl_http_client.h"
#include "engine/di/container.h"
#include "game/services/analytics/analytics_queue.h"
#include "game/services/analytics/app_metrica_analytics_manager.h"
#include "game/services/analytics/appsflyer_analytics_manager.h"
#include "game/services/analytics/deb_to_dev_tool.h"
#include "game/services/analytics/facebook_analytics_manager.h"
#include "game/services/analytics/firebase_analytics_manager.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/services/analytics/ua_events_controller.h"

namespace game {

AnalyticsInstaller::AnalyticsInstaller(engine::World& world, Settings settings,
                                       std::shared_ptr<engine::HttpClient> http)
    : m_world(world), m_settings(std::move(settings)), m_http(std::move(http)) {}

void AnalyticsInstaller::InstallBindings(engine::Container& container) {
  AnalyticsQueue::OpenResult opened = AnalyticsQueue::Open(m_settings.dataDirectory);
  if (!opened) {
    // The game plays on; the adapters then log their events without keeping them.
    engine::log::Error("analytics: {0}", opened.error);
    return;
  }
  std::shared_ptr<AnalyticsQueue> queue = std::move(opened.queue);
  // Bound before the upload settings are looked at, so that both early returns below still leave
  // the adapters a queue to write to.
  container.BindSingle<AnalyticsQueue>(queue);
  if (m_settings.upload.endpoint.empty()) return;
  if (!engine::CurlHttpClient::IsFetchableUrl(m_settings.upload.endpoint)) {
    engine::log::Error("analytics: the upload address \"{0}\" is not an http or https address; nothing is uploaded",
                       m_settings.upload.endpoint);
    return;
  }
  // A client given to the constructor is used as it is; the libcurl one is created only once the
  // address has passed the check.
  if (!m_http) m_http = std::make_shared<engine::CurlHttpClient>(m_world);
  // The uploader receives a plain reference and no share in ownership, so the queue has to stay
  // alive elsewhere for as long as the uploader runs.
  m_world.AddSystem(std::make_unique<AnalyticsUploader>(*queue, m_http, m_settings.upload));
}

engine::Object* AnalyticsInstaller::CreateServices(engine::World& world) {
  engine::Object* object = world.CreateObject("Analytics");
  world.DontDestroyOnLoad(object);
  object->AddComponent<OmbrixAdsAnalytics>();
  object->AddComponent<FacebookAnalyticsManager>();
  object->AddComponent<AppMetricaAnalyticsManager>();
  object->AddComponent<FirebaseAnalyticsManager>();
  object->AddComponent<AppsflyerAnalyticsManager>();
  object->AddComponent<DebToDevTool>();
  // Its own object: a second controller destroys its object, which must not take the
  // fan-out with it.
  engine::Object* milestones = world.CreateObject("UAEvents");
  // Being a separate object, it needs its own request to survive scene loads; the one made for
  // "Analytics" does not cover it.
  world.DontDestroyOnLoad(milestones);
  milestones->AddComponent<UAEventsController>();
  return object;
}

}  // namespace game
