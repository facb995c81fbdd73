#pragma once

#include <functional>
#include <memory>
#include <string>

namespace game {

class IViewProperties;

/// A window or panel as UIManager sees it.
class IView {
 public:
  using CloseHandler = std::function<void(IView&)>;

  virtual ~IView() = default;
  /// Subscribes `owner`'s handler to the close event (a second subscription by the same
  /// owner replaces the first).
  virtual void SubscribeClose(const void* owner, CloseHandler handler) = 0;
  virtual void UnsubscribeClose(const void* owner) = 0;
  [[nodiscard]] virtual const std::string& ViewId() const = 0;
  virtual void SetProperties(std::shared_ptr<IViewProperties> properties) = 0;
  virtual void Initialize() = 0;
  virtual void Destroy() = 0;
};

}  // namespace game
