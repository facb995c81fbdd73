#pragma once
// Weak references to objects and components. A reference reads as null once its target
// has been destroyed (at the end of the frame in which Destroy was called), so game code
// may keep references across frames without dangling.

#include <memory>

namespace engine {

/// Owned by every object and component; references watch it.
class LifeToken {
 public:
  LifeToken() : m_token(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : LifeToken() {}
  // A copied owner is a new thing with a life of its own: assignment keeps this token.
  LifeToken& operator=(const LifeToken&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
  [[nodiscard]] std::weak_ptr<char> Watch() const { return m_token; }
  /// Expires every existing watcher and starts a new life.
  void Renew() { m_token = std::make_shared<char>(0); }
  /// Expires every existing watcher for good.
  void End() { m_token.reset(); }

 private:
  std::shared_ptr<char> m_token;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}             // NOLINT(google-explicit-constructor)
  Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor)
  template <typename U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

  void Reset(T* target = nullptr) {
    m_ptr = target;
    m_life = target ? target->Life().Watch() : std::weak_ptr<char>{};
  }

  [[nodiscard]] T* get() const { return (m_ptr && !m_life.expired()) ? m_ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* m_ptr = nullptr;
  std::weak_ptr<char> m_life;
};

}  // namespace engine
