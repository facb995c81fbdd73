#pragma once

#include <cstddef>
#include <vector>

#include "engine/reactive/subscription.h"

namespace engine {

/// A bag of subscriptions disposed together ("dispose all"), typically a member of a view
/// that subscribes to several properties and lets go of all of them when it is destroyed.
class CompositeSubscription {
 public:
  CompositeSubscription() = default;
  CompositeSubscription(const CompositeSubscription&) = delete;
  CompositeSubscription& operator=(const CompositeSubscription&) = delete;
  ~CompositeSubscription() { Clear(); }

  /// Keeps `subscription`. Once the bag has been disposed, whatever is added is disposed at once.
  void Add(Subscription subscription);
  /// Disposes everything held, in the order added, and every later addition.
  void Dispose();
  /// Disposes everything held; the bag stays usable.
  void Clear();

  [[nodiscard]] size_t Count() const { return m_items.size(); }
  [[nodiscard]] bool IsDisposed() const { return m_disposed; }

 private:
  std::vector<Subscription> m_items;
  bool m_disposed = false;
};

}  // namespace engine
