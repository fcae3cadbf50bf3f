// Our own mixer: every playing voice summed into 44100 Hz stereo 16-bit, fed to
// SDL's audio callback, or mixed on demand when there is no device (headless).
// Long tunes are decoded ahead of the mixer into per-voice rings by a worker
// thread, so the callback never touches a file or a decoder.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

#include "kit/kit_internal.h"
#include "kit/sound_internal.h"

namespace {

constexpr int kMixChunkFrames = 1024;
constexpr int kDeviceFrames = 1024;  // the audio device's buffer

// The soft limiter. A mix that stays within the knee passes untouched, sample for
// sample. Louder, a gain that falls within about a millisecond and recovers over
// at most 150 ms brings the peaks back to the knee without changing the waveform's
// shape, and whatever gets past it in that first millisecond bends smoothly towards
// the ceiling instead of being cut flat at full scale. The recovery climbs by a
// fixed step, so it reaches exactly 1 and the mix is its voices' plain sum again;
// a step in proportion to the distance left would stall short of 1 in floats.
constexpr float kLimitKnee = 29000.0f;           // about -1 dB of full scale
constexpr float kLimitCeiling = 32700.0f;        // never reached, so never a flat top
constexpr float kLimitAttack = 0.0224f;          // per sample: 1 - e^(-1 / 44.1)
constexpr float kLimitRelease = 1.0f / 6615.0f;  // per sample: from 0 to 1 in 150 ms

float SoftKnee(float sample) {
  const float size = std::fabs(sample);
  if (size <= kLimitKnee) return sample;
  const float over = (size - kLimitKnee) / (kLimitCeiling - kLimitKnee);
  const float bent = kLimitKnee + (kLimitCeiling - kLimitKnee) * over / (1.0f + over);
  return sample < 0 ? -bent : bent;
}

// One mixed frame to 16 bits through the limiter.
void LimitFrame(float& gain, const float* mixed, int16_t* out) {
  const float peak = std::max(std::fabs(mixed[0]), std::fabs(mixed[1]));
  if (gain == 1.0f && peak <= kLimitKnee) {
    out[0] = static_cast<int16_t>(std::lrint(mixed[0]));
    out[1] = static_cast<int16_t>(std::lrint(mixed[1]));
    return;
  }
  const float wanted = peak > kLimitKnee ? kLimitKnee / peak : 1.0f;
  if (wanted < gain) {
    gain += (wanted - gain) * kLimitAttack;
  } else {
    gain = std::min(wanted, gain + kLimitRelease);
  }
  for (int side = 0; side < 2; ++side) {
    const float limited = SoftKnee(mixed[side] * gain);
    out[side] = static_cast<int16_t>(std::lrint(std::clamp(limited, -32768.0f, 32767.0f)));
  }
}

bool TailsPending(AudioState& audio) {
  std::lock_guard<std::mutex> hold(audio.lock);
  for (const Tail& tail : audio.tails) {
    if (tail.next < tail.frames) return true;
  }
  return false;
}

// Adds the fading tails of stopped voices to acc (or only moves them on).
void MixTails(AudioState& audio, float* acc, int frames) {
  for (Tail& tail : audio.tails) {
    const int count = std::min(frames, tail.frames - tail.next);
    if (count <= 0) continue;
    if (acc) {
      const float* from = tail.samples + tail.next * 2;
      for (int i = 0; i < count * 2; ++i) acc[i] += from[i];
    }
    tail.next += count;
  }
}

void PushFrames(StreamVoice& stream, const int16_t* frames, int count) {
  for (int i = 0; i < count; ++i) {
    const size_t slot = static_cast<size_t>(stream.write % kStreamRingFrames) * 2;
    stream.ring[slot] = frames[i * 2];
    stream.ring[slot + 1] = frames[i * 2 + 1];
    ++stream.write;
  }
}

int64_t RingSpace(const StreamVoice& stream) {
  return kStreamRingFrames - std::max<int64_t>(0, stream.write - stream.read);
}

// Without a device there is no worker: the game thread decodes just in time.
void FillStreamNow(const KitSound& sound, Voice& voice) {
  StreamVoice& stream = *voice.stream;
  int16_t chunk[kStreamChunkFrames * 2];
  while (!stream.ended && RingSpace(stream) >= kStreamChunkFrames) {
    bool reached_end = false;
    const int got =
        DecodeStreamChunk(sound.path, stream.ogg, stream.held, stream.restart, voice.loop,
                          LoopStartFrame(sound), chunk, kStreamChunkFrames, reached_end);
    stream.restart = false;
    PushFrames(stream, chunk, got);
    stream.ended = reached_end;
  }
}

// A long tune's voice, from its ring of decoded stereo frames.
void MixStreamVoice(const KitSound& sound, Voice& voice, float* acc, int frames, bool decode_now) {
  const float gain = sound.gain;
  StreamVoice& stream = *voice.stream;
  for (int i = 0; i < frames && voice.active; ++i) {
    if (stream.read >= stream.write && decode_now) FillStreamNow(sound, voice);
    if (stream.read >= stream.write) {
      if (stream.ended) voice.active = false;
      break;  // otherwise the worker is late: this voice waits rather than skips
    }
    const int16_t* frame = &stream.ring[static_cast<size_t>(stream.read % kStreamRingFrames) * 2];
    if (acc) {
      acc[i * 2] += frame[0] * gain;
      acc[i * 2 + 1] += frame[1] * gain;
    }
    const uint64_t phase = voice.fraction + sound.step;
    voice.fraction = static_cast<uint32_t>(phase);
    // The decoder already wrapped loops into the ring. A run that has played its
    // last frame ends now, not at the next mix, as a whole-decoded one does.
    stream.read += static_cast<int64_t>(phase >> 32);
    if (stream.read >= stream.write && decode_now) FillStreamNow(sound, voice);
    if (stream.read >= stream.write && stream.ended) voice.active = false;
  }
}

// A whole-decoded voice of one or two channels; one plays on both sides.
template <int kChannels>
void MixWholeVoice(const KitSound& sound, Voice& voice, float* acc, int frames) {
  const float gain = sound.gain;
  const int16_t* pcm = sound.pcm.data();
  const uint64_t step = sound.step;
  const int64_t total = sound.total_frames;
  int64_t position = voice.position;
  uint32_t fraction = voice.fraction;
  for (int i = 0; i < frames; ++i) {
    if (acc) {
      const int16_t* frame = pcm + position * kChannels;
      acc[i * 2] += frame[0] * gain;
      acc[i * 2 + 1] += frame[kChannels - 1] * gain;
    }
    const uint64_t phase = fraction + step;
    fraction = static_cast<uint32_t>(phase);
    position += static_cast<int64_t>(phase >> 32);
    if (position >= total) {
      if (!voice.loop) {
        voice.active = false;
        break;
      }
      const int64_t start = LoopStartFrame(sound);
      position = start + (position - total) % (total - start);
    }
  }
  voice.position = position;
  voice.fraction = fraction;
}

// Mixes one voice into acc (or only advances it when acc is null).
void MixVoice(const KitSound& sound, Voice& voice, float* acc, int frames, bool decode_now) {
  if (sound.streaming) {
    MixStreamVoice(sound, voice, acc, frames, decode_now);
  } else if (sound.channels == 1) {
    MixWholeVoice<1>(sound, voice, acc, frames);
  } else {
    MixWholeVoice<2>(sound, voice, acc, frames);
  }
}

void WorkerLoop() {
  AudioState& audio = Audio();
  std::unique_lock<std::mutex> hold(audio.lock);
  std::vector<int16_t> chunk(kStreamChunkFrames * 2);
  while (!audio.worker_quit) {
    // Find one voice whose ring has room, and claim it.
    KitSound* sound = nullptr;
    Voice* voice = nullptr;
    for (auto& candidate : audio.sounds) {
      if (!candidate->streaming) continue;
      for (Voice& v : candidate->voices) {
        if (!v.active || !v.stream || v.stream->busy || v.stream->ended) continue;
        if (!v.stream->restart && RingSpace(*v.stream) < kStreamChunkFrames) continue;
        sound = candidate.get();
        voice = &v;
        break;
      }
      if (voice) break;
    }
    if (!voice) {
      audio.wake.wait_for(hold, std::chrono::milliseconds(10));
      continue;
    }
    StreamVoice& stream = *voice->stream;
    stream.busy = true;
    const bool restart = stream.restart;
    stream.restart = false;
    const uint32_t generation = stream.generation;
    const bool loop = voice->loop;
    const int64_t loop_frame = LoopStartFrame(*sound);
    const std::string path = sound->path;

    hold.unlock();
    bool reached_end = false;
    const int got = DecodeStreamChunk(path, stream.ogg, stream.held, restart, loop, loop_frame,
                                      chunk.data(), kStreamChunkFrames, reached_end);
    hold.lock();

    stream.busy = false;
    if (generation == stream.generation) {
      PushFrames(stream, chunk.data(), got);
      stream.ended = reached_end;
    }
  }
}

void AudioCallback(void*, Uint8* out, int bytes) {
  MixAudio(reinterpret_cast<int16_t*>(out), bytes / 4);
}

}  // namespace

AudioState& Audio() {
  static AudioState audio;
  return audio;
}

void StartTail(const KitSound& sound, Voice& voice) {
  AudioState& audio = Audio();
  // A free slot, or else the one closest to its end.
  Tail* tail = &audio.tails[0];
  for (Tail& candidate : audio.tails) {
    if (candidate.frames - candidate.next < tail->frames - tail->next) tail = &candidate;
  }
  // What the voice would have played next; the voice is stopped after, and a new
  // start sets it up afresh.
  std::fill(std::begin(tail->samples), std::end(tail->samples), 0.0f);
  MixVoice(sound, voice, tail->samples, kTailFrames, !audio.worker_running);
  for (int i = 0; i < kTailFrames; ++i) {
    const float fade = static_cast<float>(kTailFrames - i) / (kTailFrames + 1);
    tail->samples[i * 2] *= fade;
    tail->samples[i * 2 + 1] *= fade;
  }
  tail->frames = kTailFrames;
  tail->next = 0;
}

void ResetMixer() {
  AudioState& audio = Audio();
  for (Tail& tail : audio.tails) tail.frames = tail.next = 0;
  audio.limiter_gain = 1.0f;
}

bool AudioDeviceOpen() {
  return Audio().device != 0;
}

void MixAudio(int16_t* out, int frames) {
  AudioState& audio = Audio();
  std::lock_guard<std::mutex> hold(audio.lock);
  const bool decode_now = !audio.worker_running;
  float acc[kMixChunkFrames * 2];
  for (int done = 0; done < frames; done += kMixChunkFrames) {
    const int count = std::min(kMixChunkFrames, frames - done);
    if (out) std::fill(acc, acc + count * 2, 0.0f);
    for (auto& sound : audio.sounds) {
      for (Voice& voice : sound->voices) {
        if (voice.active) MixVoice(*sound, voice, out ? acc : nullptr, count, decode_now);
      }
    }
    MixTails(audio, out ? acc : nullptr, count);
    if (!out) continue;
    for (int i = 0; i < count; ++i)
      LimitFrame(audio.limiter_gain, acc + i * 2, out + (done + i) * 2);
  }
}

bool StartAudio(std::string& reason) {
  AudioState& audio = Audio();
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = AudioCallback;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  // SDL converts if the device wants another format; the mixer always makes this one.
  SDL_AudioSpec have{};
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio.device == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(audio.lock);
    audio.worker_quit = false;
    audio.worker_running = true;
  }
  audio.worker = std::thread(WorkerLoop);
  SDL_PauseAudioDevice(audio.device, 0);
  return true;
}

void StopAudio() {
  AudioState& audio = Audio();
  if (audio.device != 0) {
    // A tune stopped on the way out (the quit item) still fades rather than clicks:
    // its tail is let into the device, and the device's buffer is let play.
    if (TailsPending(audio)) {
      for (int waited = 0; waited < 100 && TailsPending(audio); waited += 5) SDL_Delay(5);
      SDL_Delay(1000 * kDeviceFrames / kMixRate + 5);
    }
    SDL_CloseAudioDevice(audio.device);  // waits for a callback in progress
    audio.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (audio.worker.joinable()) {
    {
      std::lock_guard<std::mutex> hold(audio.lock);
      audio.worker_quit = true;
    }
    audio.wake.notify_all();
    audio.worker.join();
  }
  std::lock_guard<std::mutex> hold(audio.lock);
  audio.worker_running = false;
}
