#pragma once

#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/app/ui/abstract_presenter.h"

namespace engine {
class Button;
}

namespace game {

class FollowInstagramPanelView;

/// Drives the social-follow panel. The follow button runs the properties' follow callback
/// and closes the panel; the close button runs the close callback. Whatever happens, one
/// callback runs exactly once per opening: a panel closed or destroyed by other means
/// counts as closed, so a caller waiting for the answer is never left waiting.
class FollowInstagramPanelPresenter : public AbstractPresenter {
 public:
  FollowInstagramPanelPresenter() = default;
  ~FollowInstagramPanelPresenter() override;

  void Init(IView& view) override;
  void Destroy() override;

 private:
  void Follow();
  void Close();
  /// Runs the pending callback of this opening, if it has not run yet.
  void Answer(bool follow);
  void Unwire();

  FollowInstagramPanelView* m_view = nullptr;
  engine::Ref<engine::Button> m_followButton;
  engine::EventToken m_followToken = 0;
  std::function<void()> m_onClose;
  std::function<void()> m_onFollow;
};

}  // namespace game
