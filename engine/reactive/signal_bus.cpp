/*
 * Reports use of undeclared signals and builds the handles that remove a handler, finding its slot
 * again by signal type when they are disposed.
 */
#include "engine/reactive/signal_bus.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/type_name.h"

namespace engine {

SignalBus::~SignalBus() = default;

void SignalBus::ReportUndeclared(std::type_index type, std::string_view action) {
  log::Error("SignalBus: cannot {} signal {}: it was never declared", action, ReadableTypeName(type));
}

Subscription SignalBus::MakeSubscription(std::type_index type, EventToken token) {
  // The handle must not share ownership: lock would then succeed after the bus was destroyed and
  // yield a dangling pointer.
  std::weak_ptr<SignalBus*> self = m_self;
  return Subscription([self, type, token] {
    std::shared_ptr<SignalBus*> bus = self.lock();
    if (!bus) return;
    auto it = (*bus)->m_slots.find(type);
    if (it != (*bus)->m_slots.end()) it->second->Remove(token);
  });
}

}  // namespace engine
