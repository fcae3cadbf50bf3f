// The game's sound operations: loading, starting and stopping voices, levels and
// loop points. The mixer (mixer.cpp) turns the voices into samples.
#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/sound_internal.h"

namespace {

// Caller holds the lock.
KitSound* FindSound(int handle) {
  auto& sounds = Audio().sounds;
  if (handle <= 0 || static_cast<size_t>(handle) > sounds.size()) return nullptr;
  return sounds[handle - 1].get();
}

bool DecodeWhole(OggStream& ogg, KitSound& sound, std::string& reason) {
  // A little slack over the header's length; a lying header cannot make us grow forever.
  const int64_t limit = sound.total_frames + sound.rate;
  const int channels = sound.channels;
  sound.pcm.reserve(static_cast<size_t>(sound.total_frames) * channels);
  int16_t chunk[4096 * 2];
  for (;;) {
    const int got = ReadOggFrames(ogg, chunk, channels, 4096);
    if (got < 0) {
      if (sound.pcm.empty()) {
        reason = "damaged Ogg Vorbis data";
        return false;
      }
      break;  // keep what decoded before the damage
    }
    if (got == 0) break;
    sound.pcm.insert(sound.pcm.end(), chunk, chunk + got * channels);
    if (static_cast<int64_t>(sound.pcm.size() / channels) >= limit) break;
  }
  sound.total_frames = static_cast<int64_t>(sound.pcm.size() / channels);
  return true;
}

// One channel when every link that plays is mono: the mixer spreads it to both
// sides, so a stereo copy would only double the memory and the mixing work.
int ChannelsToKeep(OggStream& ogg) {
  for (long link = 0; link < ov_streams(&ogg.vf); ++link) {
    const vorbis_info* info = ov_info(&ogg.vf, static_cast<int>(link));
    if (info && info->rate == ogg.rate && info->channels != 1) return 2;
  }
  return 1;
}

std::unique_ptr<KitSound> OpenSound(const char* path, int voices, std::string& reason) {
  if (!CheckOggLayout(path, reason)) return nullptr;
  OggStream ogg;
  if (!OpenOgg(path, ogg, reason)) return nullptr;
  auto sound = std::make_unique<KitSound>();
  sound->path = path;
  const vorbis_info* info = ov_info(&ogg.vf, -1);
  const int64_t total = ov_pcm_total(&ogg.vf, -1) < 0 ? -1 : PlayedOggFrames(ogg);
  bool ok = true;
  if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 384000) {
    reason = "unsupported channels or rate";
    ok = false;
  } else if (total < 0) {
    reason = "length unknown";
    ok = false;
  } else {
    sound->rate = static_cast<int>(info->rate);
    sound->step = (static_cast<uint64_t>(sound->rate) << 32) / kMixRate;
    sound->total_frames = total;
    // Short effects are decoded once; long tunes are decoded as they play, each
    // voice with a decoder of its own, so loading them costs one read of the file's
    // pages and the decoder's headers, never the decoding or memory of the whole.
    sound->streaming = total > static_cast<int64_t>(sound->rate) * Audio().whole_decode_seconds;
    if (!sound->streaming) {
      sound->channels = ChannelsToKeep(ogg);
      ok = DecodeWhole(ogg, *sound, reason);
    }
  }
  CloseOgg(ogg);
  if (!ok) return nullptr;
  sound->voices.resize(std::clamp(voices, 1, kMaxVoices));
  return sound;
}

void StartVoice(KitSound& sound, Voice& voice, bool loop) {
  voice.active = sound.total_frames > 0;
  voice.loop = loop;
  voice.started = ++Audio().start_serial;
  voice.position = 0;
  voice.fraction = 0;
  if (sound.streaming) {
    if (!voice.stream) voice.stream = std::make_unique<StreamVoice>();
    StreamVoice& stream = *voice.stream;
    stream.read = stream.write = 0;
    stream.restart = true;
    stream.ended = false;
    ++stream.generation;  // anything the worker is decoding now belongs to the old run
  }
}

}  // namespace

int64_t LoopStartFrame(const KitSound& sound) {
  const int64_t frame = static_cast<int64_t>(sound.loop_start_ms) * sound.rate / 1000;
  return frame < sound.total_frames ? frame : 0;
}

int LoadSoundFile(const char* path, int voices) {
  int handle = -1;
  if (path) {
    std::string reason;
    std::unique_ptr<KitSound> sound = OpenSound(path, voices, reason);
    if (sound) {
      AudioState& audio = Audio();
      std::lock_guard<std::mutex> hold(audio.lock);
      audio.sounds.push_back(std::move(sound));
      handle = static_cast<int>(audio.sounds.size());
    } else {
      KitLog(path, reason);
    }
  }
  JournalSound(SoundOp::Load, handle, voices, path ? path : "");
  return handle;
}

int StartSound(int handle, int mode) {
  JournalSound(SoundOp::Start, handle, mode, nullptr);
  AudioState& audio = Audio();
  {
    std::lock_guard<std::mutex> hold(audio.lock);
    KitSound* sound = FindSound(handle);
    if (!sound) return -1;
    // A free voice, or else the one that started longest ago, which fades out as a
    // stopped voice does instead of being cut.
    Voice* chosen = &sound->voices[0];
    for (Voice& voice : sound->voices) {
      if (!voice.active) {
        chosen = &voice;
        break;
      }
      if (voice.started < chosen->started) chosen = &voice;
    }
    if (chosen->active) StartTail(*sound, *chosen);
    StartVoice(*sound, *chosen, mode == kPlayLoop);
  }
  audio.wake.notify_all();
  return 0;
}

int StopSoundVoices(int handle) {
  JournalSound(SoundOp::Stop, handle, 0, nullptr);
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  KitSound* sound = FindSound(handle);
  if (!sound) return -1;
  for (Voice& voice : sound->voices) {
    if (voice.active) StartTail(*sound, voice);
    voice.active = false;
    if (voice.stream) ++voice.stream->generation;
  }
  return 0;
}

int IsSoundActive(int handle) {
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  const KitSound* sound = FindSound(handle);
  if (!sound) return -1;
  for (const Voice& voice : sound->voices) {
    if (voice.active) return 1;
  }
  return 0;
}

int CountActiveVoices(int handle) {
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  const KitSound* sound = FindSound(handle);
  if (!sound) return 0;
  return static_cast<int>(std::count_if(sound->voices.begin(), sound->voices.end(),
                                        [](const Voice& voice) { return voice.active; }));
}

int SetSoundLevel(int level, int handle) {
  JournalSound(SoundOp::Level, handle, level, nullptr);
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  KitSound* sound = FindSound(handle);
  if (!sound) return -1;
  sound->level = std::clamp(level, 0, 255);
  if (sound->level == 0) {
    sound->gain = 0.0f;
  } else if (sound->level == 255) {
    sound->gain = 1.0f;
  } else {
    const double decibels = 10.0 * std::log10(sound->level / 255.0);
    sound->gain = static_cast<float>(std::pow(10.0, decibels / 20.0));
  }
  return 0;
}

int SetSoundLoopStart(int milliseconds, int handle) {
  JournalSound(SoundOp::LoopStart, handle, milliseconds, nullptr);
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  KitSound* sound = FindSound(handle);
  if (!sound) return -1;
  sound->loop_start_ms = std::max(milliseconds, 0);
  return 0;
}

void ReleaseSounds() {
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  audio.sounds.clear();  // each stream voice closes its decoder as it goes
  audio.start_serial = 0;
  ResetMixer();
}
