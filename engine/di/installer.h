#pragma once

namespace engine {

class Container;

/// Binds the services of one feature (core, workshop, album, …) into a container. Features
/// keep their bindings together in one installer instead of spreading them over start-up.
class Installer {
 public:
  virtual ~Installer();
  virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
