// Puts the room service behind the network layer's embedded-server seam: a program that links
// both calls this once, and a game without a configured server then hosts its own.
#pragma once

namespace bf::app {

void InstallEmbeddedServer();

}  // namespace bf::app
