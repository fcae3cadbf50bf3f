// Keys, mouse and pad buttons: the frame's key state and the wait for "any key".
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

// A function-local static, so the opened controllers outlive each call; OpenGamePads fills it and
// CloseGamePads closes and empties it.
std::vector<SDL_GameController*>& Pads() {
  static std::vector<SDL_GameController*> pads;
  return pads;
}

bool AnyHeld(const unsigned char keys[256]) {
  return std::any_of(keys, keys + 256, [](unsigned char key) { return key != 0; });
}

// Scancodes whose DirectInput code is 0 are dropped, so keys[0] is never set here.
void ReadWindowKeys(unsigned char keys[256]) {
  std::memset(keys, 0, 256);
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!state[scancode]) continue;
    const int code = DirectInputCodeForScancode(scancode);
    if (code > 0) keys[code] = 1;
  }
}

bool AnythingHeldInWindow() {
  unsigned char keys[256];
  ReadWindowKeys(keys);
  return AnyHeld(keys) || SDL_GetMouseState(nullptr, nullptr) != 0 || AnyPadButtonDown();
}

// Headless: the probe's key source supplies the frames the wait consumes.
void WaitHeadless() {
  KitState& kit = Kit();
  if (kit.window_closed || !kit.key_source) return;
  // If the frame already shown has nothing held, a press in the very first supplied frame ends the
  // wait.
  bool released = !AnyHeld(kit.keys);  // the frame already shown counts too
  for (;;) {
    unsigned char keys[256] = {};
    // A key source that supplies no more frames counts as the window closing.
    if (!kit.key_source(keys)) {
      kit.window_closed = true;
      return;
    }
    const bool held = AnyHeld(keys);
    // For example, frames held, held, empty, held end the wait at the fourth.
    if (held && released) return;
    if (!held) released = true;
  }
}

void WaitInWindow() {
  bool released = false;
  uint64_t presses_at_release = 0;
  while (!HandleWindowEvents(false)) {
    const bool held = AnythingHeldInWindow();
    // Comparing press counts catches a press and release that both fell between two polls, which
    // the held state alone would miss.
    if (released && (held || WindowPressCount() != presses_at_release)) return;
    if (!released && !held) {
      released = true;
      presses_at_release = WindowPressCount();
    }
    WaitForEventsBriefly();
  }
}

}  // namespace

void OpenGamePads() {
  // Closing first keeps a repeated call from leaking handles or listing a pad twice.
  CloseGamePads();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) Pads().push_back(pad);
  }
}

void CloseGamePads() {
  for (SDL_GameController* pad : Pads()) SDL_GameControllerClose(pad);
  Pads().clear();
}

bool AnyPadButtonDown() {
  for (SDL_GameController* pad : Pads()) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button))) {
        return true;
      }
    }
  }
  return false;
}

int ReadAllKeys(unsigned char keys[256]) {
  if (!keys) return -1;
  KitState& kit = Kit();
  if (kit.headless || !kit.initialized) {
    std::memcpy(keys, kit.keys, 256);
    return 0;
  }
  ReadWindowKeys(keys);
  // Taps are merged and then cleared, so a tap shorter than a frame shows in exactly one read.
  for (int k = 0; k < 256; ++k) keys[k] |= kit.tapped_keys[k];
  std::memset(kit.tapped_keys, 0, sizeof kit.tapped_keys);
  return 0;
}

int WaitForAnyInput() {
  const KitState& kit = Kit();
  // Before InitializeKit in windowed mode nothing is waited for; every path returns 0.
  if (kit.headless) {
    WaitHeadless();
  } else if (kit.initialized) {
    WaitInWindow();
  }
  return 0;
}
