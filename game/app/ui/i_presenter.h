#pragma once

namespace game {

class IView;

/// Drives one view: Init when the view is opened (and again when a panel is shown again),
/// Destroy when the view goes away.
class IPresenter {
 public:
  virtual ~IPresenter() = default;
  virtual void Init(IView& view) = 0;
  virtual void Destroy() = 0;
};

}  // namespace game
