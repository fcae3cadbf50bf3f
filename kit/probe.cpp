// The automation surface: headless mode, scripted keys, fixed seed and clock,
// journals and read-back, for tests and the headless runner.
#include <cstring>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/kit_probe.h"
#include "kit/sound_internal.h"

// Lets tests and the headless runner steer and inspect the kit by setting and reading fields of
// the shared KitState and, under its lock, the AudioState. Draw and sound calls feed journals only
// while they are enabled, and the journals grow until cleared or reset. Sound handles count from
// 1, so handle h is sounds[h - 1]. ProbeReset shuts the kit down and rebuilds its state, keeping
// only the headless choice.
void ProbeSetHeadless(bool headless) {
  Kit().headless = headless;
}
bool ProbeIsHeadless() {
  return Kit().headless;
}

void ProbeSetKeySource(ProbeKeySource source) {
  Kit().key_source = std::move(source);
}
void ProbeSetFrameHook(std::function<void()> hook) {
  Kit().frame_hook = std::move(hook);
}

void ProbeSetRandomSeed(uint32_t seed) {
  Kit().seed_fixed = true;
  Kit().seed = seed;
  SeedRandom();
}

void ProbeSetCalendarClock(int64_t unix_seconds) {
  Kit().clock_fixed = true;
  Kit().clock = unix_seconds;
}

int64_t ProbeFrameCount() {
  return Kit().frame_count;
}

// Calls made while journals are off are dropped, not queued for later.
void JournalDraw(const DrawCall& call) {
  if (Kit().journals_enabled) Kit().draw_journal.push_back(call);
}

void JournalSound(SoundOp op, int handle, int value, const char* path) {
  if (Kit().journals_enabled)
    Kit().sound_journal.push_back(SoundCall{op, handle, value, path ? path : ""});
}

void ProbeEnableJournals(bool enabled) {
  Kit().journals_enabled = enabled;
}
const std::vector<DrawCall>& ProbeDrawJournal() {
  return Kit().draw_journal;
}
const std::vector<SoundCall>& ProbeSoundJournal() {
  return Kit().sound_journal;
}

void ProbeSetRasterize(bool rasterize) {
  Kit().rasterize = rasterize;
}

void ProbeSetReferencePainting(bool reference) {
  Kit().reference_painting = reference;
}

const std::vector<std::string>& ProbeCaptionJournal() {
  return Kit().caption_journal;
}

// Leaves journals_enabled as it is, so recording goes on after the clear.
void ProbeClearJournals() {
  Kit().draw_journal.clear();
  Kit().sound_journal.clear();
  Kit().caption_journal.clear();
}

std::string ProbeImagePath(int handle) {
  const KitPicture* picture = FindPicture(handle);
  return picture ? picture->path : std::string();
}

std::string ProbeSoundPath(int handle) {
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  // A handle of 0, a negative one or one past the list gives an empty string, not a fault.
  if (handle <= 0 || static_cast<size_t>(handle) > audio.sounds.size()) return std::string();
  return audio.sounds[handle - 1]->path;
}

int ProbeImageCell(int handle) {
  const KitPicture* picture = FindPicture(handle);
  return picture ? picture->cell : -1;
}

const uint32_t* ProbeBackBuffer() {
  // The pointer is into a vector of the state, so it goes stale once ProbeReset replaces that
  // state.
  return Kit().back_buffer.data();
}
const uint32_t* ProbePresentedFrame() {
  return Kit().presented.data();
}

void ProbeMixAudio(int16_t* out, int frames) {
  if (out && frames > 0) MixAudio(out, frames);
}

int ProbeActiveVoices(int handle) {
  return CountActiveVoices(handle);
}

// The value is read when a sound loads, so it only changes sounds loaded after the call.
void ProbeSetWholeDecodeSeconds(int seconds) {
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  // Any negative value restores the default.
  audio.whole_decode_seconds = seconds < 0 ? kWholeDecodeSeconds : seconds;
}

int64_t ProbeSoundBytes(int handle) {
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  // A streamed sound keeps no pcm and gives 0; 1000 whole-decoded stereo frames give 2000 samples,
  // or 4000 bytes.
  if (handle <= 0 || static_cast<size_t>(handle) > audio.sounds.size()) return -1;
  return static_cast<int64_t>(audio.sounds[handle - 1]->pcm.size() * sizeof(int16_t));
}

void ProbeFailNextWrite(int bytes) {
  // Every negative count is stored as -1.
  Kit().fail_next_write = bytes < 0 ? -1 : bytes;
}

bool ProbeReadWholeFile(const char* path, size_t max_bytes, std::vector<uint8_t>& out,
                        std::string& reason) {
  return ReadWholeFile(path, max_bytes, out, reason);
}

void ProbeFailNextRead(const char* path) {
  Kit().fail_next_read_of = path ? path : "";
}

void ProbeReset() {
  ShutdownKit();
  KitState& kit = Kit();
  const bool headless = kit.headless;
  kit = KitState{};
  kit.headless = headless;  // a mode chosen by the test, not state left over from a run
  // whole_decode_seconds lives in AudioState, which replacing KitState does not reset.
  ProbeSetWholeDecodeSeconds(kWholeDecodeSeconds);
}
