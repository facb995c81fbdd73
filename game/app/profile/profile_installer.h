#pragma once

#include "engine/di/installer.h"

namespace game {

/// Binds the profile's services, each one shared instance built from the container on first
/// use: IStorage (PlayerPrefsStorage over the bound engine::PlayerPrefs), User, and the
/// factories of CreateNewUserCommand, LoadUserCommand, SaveUserCommand and
/// RecoverUnreadableProfileCommand. The container must already hold the PlayerPrefs.
class ProfileInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::Container& container) override;
};

}  // namespace game
