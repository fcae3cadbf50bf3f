// Starting and stopping the kit, and the per-frame calls that tie the parts together.
#include <algorithm>
#include <cstring>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/sound_internal.h"

KitState& Kit() {
  static KitState state;
  return state;
}

int ChangeWindowMode(int windowed) {
  Kit().windowed = windowed != 0;
  return 0;
}

int SetWindowCaption(const char* text) {
  Kit().caption = text ? text : "";
  if (Kit().journals_enabled) Kit().caption_journal.push_back(Kit().caption);
  if (Kit().initialized && !Kit().headless) ApplyCaption();
  return 0;
}

int SetWindowIconResource(int resource_id) {
  Kit().icon_resource = resource_id;
  if (Kit().initialized && !Kit().headless) ApplyIcon();
  return resource_id == 101 ? 0 : -1;
}

int InitializeKit() {
  KitState& kit = Kit();
  if (kit.initialized) return 0;
  kit.window_closed = false;
  kit.frame_count = 0;
  std::memset(kit.keys, 0, sizeof kit.keys);
  kit.blend_mode = kBlendNone;
  kit.blend_param = 0;
  std::fill(kit.back_buffer.begin(), kit.back_buffer.end(), 0xFF000000u);
  std::fill(kit.presented.begin(), kit.presented.end(), 0xFF000000u);
  SeedRandom();
  // Headless runs touch no display or sound device at all.
  if (!kit.headless) {
    std::string reason;
    if (!OpenWindow(reason)) {
      KitLog("window", reason);
      return -1;
    }
    if (!StartAudio(reason)) KitLog("audio device", reason + " (playing on without sound)");
  }
  kit.initialized = true;
  return 0;
}

int ShutdownKit() {
  KitState& kit = Kit();
  StopAudio();
  ReleaseSounds();
  kit.pictures.clear();
  if (kit.initialized && !kit.headless) CloseWindow();
  kit.initialized = false;
  return 0;
}

int PresentFrame() {
  KitState& kit = Kit();
  // Only the probes read the presented copy, so a window, which shows the frame
  // itself, keeps none; nor do long runs with painting off, which would copy an
  // unchanged 1.2 MB picture every frame (the last painted one stays presented).
  if (kit.rasterize && kit.headless) kit.presented = kit.back_buffer;
  if (kit.initialized && !kit.headless) ShowBackBuffer();
  // Without a device the voices still move on in step with the frames, so that
  // sounds end and loop as they would when heard.
  if (!AudioDeviceOpen()) MixAudio(nullptr, kFramesPerGameFrame);
  if (kit.initialized && !kit.headless) PaceFrame();
  if (kit.frame_hook) kit.frame_hook();
  return 0;
}

int PumpWindowMessages() {
  KitState& kit = Kit();
  if (kit.window_closed) return 1;
  if (kit.headless || !kit.initialized) {
    unsigned char keys[256] = {};
    if (kit.key_source && !kit.key_source(keys)) {
      kit.window_closed = true;
      return 1;
    }
    std::memcpy(kit.keys, keys, sizeof keys);
  } else if (HandleWindowEvents(true)) {
    return 1;
  }
  ++kit.frame_count;
  return 0;
}
