// The game's entry point. WinMain keeps the name and shape the game has always
// had; main hands it nothing, since the game takes no arguments.
#include "game/core/frame_loop.h"
#include "game/core/game.h"

int WinMain(void* /*instance*/, void* /*previous*/, char* /*command_line*/, int /*show*/) {
  Game game{};
  return RunGame(game);
}

int main() {
  return WinMain(nullptr, nullptr, nullptr, 0);
}
