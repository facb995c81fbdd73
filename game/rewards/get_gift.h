#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/app/profile/save_user_command.h"

namespace game {

class GiftConfig;
class User;

/// Applies a gift to the player's profile and saves it. Every reward view holds the
/// handler that grants what it shows. The handler takes the profile and the save-command
/// factory from the container when it is injected, or from Initialize.
class GetGift : public engine::Component {
 public:
  virtual void Apply(GiftConfig& config) = 0;
  /// `placement` names the screen that granted the gift, for handlers that report it.
  virtual void Apply(GiftConfig& config, const std::string& placement) = 0;

  void Initialize(User& user, const SaveUserCommand::Factory& saveUserCommandFactory);
  void Inject(engine::Container& container) override;

 protected:
  /// Runs a fresh save command; logs an error when the handler was never given one.
  void Save();

  User* m_user = nullptr;
  std::optional<SaveUserCommand::Factory> m_saveUserCommand;
};

}  // namespace game
