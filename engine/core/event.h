#pragma once
// Event<Args...>: an ordered list of callbacks. Add returns a token for Remove. Handlers
// are subscribed at most once by keying them on their owner: AddUnique replaces the
// owner's previous handler instead of adding a second one.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) { return AddEntry(nullptr, std::move(handler)); }

  /// Removes the handler previously added for `owner`, then adds this one.
  EventToken AddUnique(const void* owner, Handler handler) {
    RemoveOwner(owner);
    return AddEntry(owner, std::move(handler));
  }

  bool Remove(EventToken token) {
    for (auto& e : m_entries) {
      if (e.token == token && e.handler) {
        e.handler = nullptr;
        Compact();
        return true;
      }
    }
    return false;
  }

  void RemoveOwner(const void* owner) {
    if (!owner) return;
    for (auto& e : m_entries) {
      if (e.owner == owner) e.handler = nullptr;
    }
    Compact();
  }

  void Clear() {
    for (auto& e : m_entries) e.handler = nullptr;
    Compact();
  }

  [[nodiscard]] size_t Count() const {
    size_t n = 0;
    for (const auto& e : m_entries) n += e.handler ? 1 : 0;
    return n;
  }
  [[nodiscard]] bool Empty() const { return Count() == 0; }

  /// Calls every handler in order. Handlers added while raising are not called this time;
  /// handlers removed while raising are not called any more.
  void Invoke(Args... args) {
    ++m_raising;
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
      if (m_entries[i].handler) {
        Handler h = m_entries[i].handler;  // a handler may remove itself
        h(args...);
      }
    }
    --m_raising;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    EventToken token;
    const void* owner;
    Handler handler;
  };

  EventToken AddEntry(const void* owner, Handler handler) {
    const EventToken token = ++m_nextToken;
    m_entries.push_back(Entry{token, owner, std::move(handler)});
    return token;
  }

  void Compact() {
    if (m_raising > 0) return;
    std::erase_if(m_entries, [](const Entry& e) { return !e.handler; });
  }

  std::vector<Entry> m_entries;
  EventToken m_nextToken = 0;
  int m_raising = 0;
};

}  // namespace engine
