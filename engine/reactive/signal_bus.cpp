#include "engine/reactive/signal_bus.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
std::string ReadableName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): the demangler allocates with malloc
  return name;
}
}  // namespace

SignalBus::~SignalBus() = default;

void SignalBus::ReportUndeclared(std::type_index type, std::string_view action) {
  log::Error("SignalBus: cannot {} signal {}: it was never declared", action, ReadableName(type));
}

Subscription SignalBus::MakeSubscription(std::type_index type, EventToken token) {
  std::weak_ptr<SignalBus*> self = m_self;
  return Subscription([self, type, token] {
    std::shared_ptr<SignalBus*> bus = self.lock();
    if (!bus) return;
    auto it = (*bus)->m_slots.find(type);
    if (it != (*bus)->m_slots.end()) it->second->Remove(token);
  });
}

}  // namespace engine
