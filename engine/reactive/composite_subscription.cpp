#include "engine/reactive/composite_subscription.h"

#include <utility>

namespace engine {

void CompositeSubscription::Add(Subscription subscription) {
  if (m_disposed) {
    subscription.Dispose();
    return;
  }
  m_items.push_back(std::move(subscription));
}

void CompositeSubscription::Dispose() {
  m_disposed = true;
  Clear();
}

void CompositeSubscription::Clear() {
  // A disposal may add to or clear this bag (a handler tearing its view down), so the
  // items are taken out first.
  std::vector<Subscription> items = std::move(m_items);
  m_items.clear();
  for (auto& s : items) s.Dispose();
}

}  // namespace engine
