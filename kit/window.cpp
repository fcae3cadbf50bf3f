// The window: creation, showing the back buffer, pacing at 60 frames a second and
// the event pump. Only used in windowed (not headless) mode.
#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool focused = true;  // until told otherwise: some window managers never announce focus
  bool minimised = false;
  bool trust_vsync = false;
  int short_frames = 0;
  int64_t next_deadline = 0;  // nanoseconds on the monotonic clock
  int64_t last_present = 0;
  uint64_t presses = 0;  // key, mouse and pad presses seen, for WaitForAnyInput
};

WindowState& Win() {
  static WindowState state;
  return state;
}

constexpr int64_t kNanosPerSecond = 1000000000;
// 16 666 666 ns: the dropped two thirds of a nanosecond make 0.15 ms an hour, unseen.
constexpr int64_t kFramePeriod = kNanosPerSecond / 60;

// The pacer's clock is the one clock_nanosleep can sleep against.
int64_t MonotonicNanos() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

// An absolute deadline does not drift by the time spent before the call, and the
// kernel wakes the thread within its timer slack (tens of microseconds), so the
// frame needs no spinning to land on time.
void SleepUntil(int64_t deadline) {
  timespec when;
  when.tv_sec = static_cast<time_t>(deadline / kNanosPerSecond);
  when.tv_nsec = static_cast<long>(deadline % kNanosPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
  }
}

void Redraw() {
  WindowState& win = Win();
  if (!win.renderer || !win.texture) return;
  SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
  SDL_RenderClear(win.renderer);
  SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
  SDL_RenderPresent(win.renderer);
}

void HandleEvent(const SDL_Event& event) {
  WindowState& win = Win();
  switch (event.type) {
    case SDL_QUIT:
      Kit().window_closed = true;
      break;
    case SDL_KEYDOWN:
      if (!event.key.repeat) {
        const int code = DirectInputCodeForScancode(event.key.keysym.scancode);
        if (code > 0) Kit().tapped_keys[code] = 1;
      }
      ++win.presses;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      ++win.presses;
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      OpenGamePads();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Kit().window_closed = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          win.focused = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          win.focused = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          win.minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          win.minimised = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Redraw();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// Vsync is trusted only on a 60 Hz display; anything else gets the timer.
bool DisplayIsSixtyHertz() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  return mode.refresh_rate == 60;
}

}  // namespace

bool OpenWindow(std::string& reason) {
  WindowState& win = Win();
  win = WindowState{};
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    reason = SDL_GetError();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (!Kit().windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  win.window = SDL_CreateWindow(Kit().caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight, flags);
  if (!win.window) {
    reason = SDL_GetError();
    SDL_Quit();
    return false;
  }
  win.trust_vsync = DisplayIsSixtyHertz();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  win.renderer = SDL_CreateRenderer(
      win.window, -1, SDL_RENDERER_ACCELERATED | (win.trust_vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
  if (win.renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(win.renderer, &info) != 0 ||
        !(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
      win.trust_vsync = false;
    }
    // The 640 x 480 picture keeps 4:3 in any window size, letterboxed.
    SDL_RenderSetLogicalSize(win.renderer, kScreenWidth, kScreenHeight);
    // Below half size the letters of the 640 x 480 picture stop being readable.
    // Set once the renderer exists: on X11 making a GL renderer can recreate the
    // window, and the new one would not carry a limit set before.
    SDL_SetWindowMinimumSize(win.window, kScreenWidth / 2, kScreenHeight / 2);
    // The back buffer is always opaque, so its alpha byte is left unread: a texture
    // without alpha is shown as it is, with no blend, and on the software renderer
    // the copy to a window of the same format is a plain copy of rows.
    win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (!win.renderer || !win.texture) {
    reason = SDL_GetError();
    CloseWindow();
    return false;
  }
  ApplyIcon();
  OpenGamePads();
  win.next_deadline = MonotonicNanos();
  return true;
}

void CloseWindow() {
  WindowState& win = Win();
  CloseGamePads();
  if (win.texture) SDL_DestroyTexture(win.texture);
  if (win.renderer) SDL_DestroyRenderer(win.renderer);
  if (win.window) SDL_DestroyWindow(win.window);
  win = WindowState{};
  SDL_Quit();
}

void ApplyCaption() {
  if (Win().window) SDL_SetWindowTitle(Win().window, Kit().caption.c_str());
}

void ApplyIcon() {
  if (!Win().window || Kit().icon_resource != 101) return;
  static uint32_t pixels[kIconSide * kIconSide];
  DrawKitIcon(pixels);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kIconSide, kIconSide, 32,
                                                         kIconSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(Win().window, icon);
  SDL_FreeSurface(icon);
}

void ShowBackBuffer() {
  WindowState& win = Win();
  if (!win.texture) return;
  SDL_UpdateTexture(win.texture, nullptr, Kit().back_buffer.data(), kScreenWidth * 4);
  Redraw();
}

// Paces the loop at 60 frames a second whatever the display does: a vsync that
// returns too fast (a 120 Hz panel, a minimised window) hands over to the timer.
void PaceFrame() {
  WindowState& win = Win();
  const int64_t now = MonotonicNanos();
  if (win.trust_vsync) {
    const int64_t elapsed = now - win.last_present;
    win.last_present = now;
    win.short_frames = elapsed < kFramePeriod * 3 / 4 ? win.short_frames + 1 : 0;
    if (win.short_frames < 30) return;
    win.trust_vsync = false;
    win.next_deadline = now;
  }
  win.next_deadline += kFramePeriod;
  // After a pause (a dragged window, a slow frame) start a fresh schedule rather
  // than sprinting to catch up.
  if (now > win.next_deadline + 4 * kFramePeriod) {
    win.next_deadline = now;
    return;
  }
  if (now < win.next_deadline) SleepUntil(win.next_deadline);
}

bool HandleWindowEvents(bool wait_while_inactive) {
  WindowState& win = Win();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  bool waited = false;
  while (wait_while_inactive && !Kit().window_closed && (win.minimised || !win.focused)) {
    if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
    waited = true;
  }
  if (waited) win.next_deadline = MonotonicNanos();
  return Kit().window_closed;
}

void WaitForEventsBriefly() {
  SDL_WaitEventTimeout(nullptr, 10);
}

uint64_t WindowPressCount() {
  return Win().presses;
}
