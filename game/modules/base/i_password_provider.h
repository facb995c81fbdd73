#pragma once

#include <string>

namespace game {

/// A module that supplies the code of a keypad or a row of lock drums on the same bomb (the
/// slot machine: its reels show the code). A code module that names a provider expects the
/// provider's code instead of drawing and printing its own.
///
/// `Password()` is available from the provider's creation on and is a string of decimal
/// digits; `IsPasswordReady()` turns true once the provider has shown it to the player;
/// `PasswordLength()` is the number of digits a code module waits for before it checks.
class IPasswordProvider {
 public:
  virtual ~IPasswordProvider() = default;
  virtual bool IsPasswordReady() const = 0;
  virtual std::string Password() const = 0;
  virtual int PasswordLength() const = 0;
};

}  // namespace game
