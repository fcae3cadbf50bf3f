// Our own mixer: every playing voice summed into 44100 Hz stereo 16-bit, fed to
// SDL's audio callback, or mixed on demand when there is no device (headless).
// Long tunes are decoded ahead of the mixer into per-voice rings by a worker
// thread, so the callback never touches a file or a decoder.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "kit/kit_internal.h"
#include "kit/sound_internal.h"

namespace {

constexpr int kMixChunkFrames = 1024;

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
        DecodeStreamChunk(sound.path, stream.ogg, stream.restart, voice.loop, LoopStartFrame(sound),
                          chunk, kStreamChunkFrames, reached_end);
    stream.restart = false;
    PushFrames(stream, chunk, got);
    stream.ended = reached_end;
  }
}

// Mixes one voice into acc (or only advances it when acc is null).
void MixVoice(const KitSound& sound, Voice& voice, float* acc, int frames, bool decode_now) {
  const float gain = sound.gain;
  for (int i = 0; i < frames && voice.active; ++i) {
    const int16_t* frame;
    if (sound.streaming) {
      StreamVoice& stream = *voice.stream;
      if (stream.read >= stream.write && decode_now) FillStreamNow(sound, voice);
      if (stream.read >= stream.write) {
        if (stream.ended) voice.active = false;
        break;  // otherwise the worker is late: this voice waits rather than skips
      }
      frame = &stream.ring[static_cast<size_t>(stream.read % kStreamRingFrames) * 2];
    } else {
      frame = &sound.pcm[static_cast<size_t>(voice.position) * 2];
    }
    if (acc) {
      acc[i * 2] += frame[0] * gain;
      acc[i * 2 + 1] += frame[1] * gain;
    }
    const uint64_t phase = voice.fraction + sound.step;
    const int64_t advance = static_cast<int64_t>(phase >> 32);
    voice.fraction = static_cast<uint32_t>(phase);
    if (sound.streaming) {
      // The decoder already wrapped loops into the ring. A run that has played its
      // last frame ends now, not at the next mix, as a whole-decoded one does.
      StreamVoice& stream = *voice.stream;
      stream.read += advance;
      if (stream.read >= stream.write && decode_now) FillStreamNow(sound, voice);
      if (stream.read >= stream.write && stream.ended) voice.active = false;
      continue;
    }
    voice.position += advance;
    if (voice.position >= sound.total_frames) {
      if (voice.loop) {
        const int64_t start = LoopStartFrame(sound);
        voice.position =
            start + (voice.position - sound.total_frames) % (sound.total_frames - start);
      } else {
        voice.active = false;
      }
    }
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
    const int got = DecodeStreamChunk(path, stream.ogg, restart, loop, loop_frame, chunk.data(),
                                      kStreamChunkFrames, reached_end);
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
    if (!out) continue;
    for (int i = 0; i < count * 2; ++i) {
      out[done * 2 + i] = static_cast<int16_t>(std::lrint(std::clamp(acc[i], -32768.0f, 32767.0f)));
    }
  }
}

bool StartAudio(std::string& reason) {
  AudioState& audio = Audio();
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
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
