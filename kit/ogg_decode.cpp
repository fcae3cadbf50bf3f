// Ogg Vorbis decoding through vorbisfile, over our own stdio callbacks so that the
// UTF-8 paths and the file's lifetime stay in our hands.
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "kit/sound_internal.h"

namespace {

size_t ReadCallback(void* out, size_t size, size_t count, void* source) {
  return std::fread(out, size, count, static_cast<FILE*>(source));
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(source), static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

int CloseCallback(void* source) {
  return std::fclose(static_cast<FILE*>(source));
}

long TellCallback(void* source) {
  return static_cast<long>(ftello(static_cast<FILE*>(source)));
}

const ov_callbacks kFileCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

}  // namespace

bool OpenOgg(const std::string& path, OggStream& ogg, std::string& reason) {
  ogg.file = std::fopen(path.c_str(), "rb");
  if (!ogg.file) {
    reason = std::strerror(errno);
    return false;
  }
  const int status = ov_open_callbacks(ogg.file, &ogg.vf, nullptr, 0, kFileCallbacks);
  if (status != 0) {
    std::fclose(ogg.file);  // vorbisfile leaves the file to us when the open fails
    ogg.file = nullptr;
    reason = "not an Ogg Vorbis file (" + std::to_string(status) + ")";
    return false;
  }
  ogg.open = true;
  return true;
}

void CloseOgg(OggStream& ogg) {
  if (ogg.open) ov_clear(&ogg.vf);  // closes the file through CloseCallback
  ogg.open = false;
  ogg.file = nullptr;
}

int ReadOggFrames(OggStream& ogg, int16_t* stereo, int max_frames) {
  int16_t buffer[4096];
  for (int holes = 0; holes < 64; ++holes) {
    const vorbis_info* info = ov_info(&ogg.vf, -1);
    const int channels = info ? info->channels : 0;
    if (channels < 1 || channels > 255) return -1;
    const int frames_wanted = std::min(max_frames, static_cast<int>(std::size(buffer)) / channels);
    if (frames_wanted <= 0) return 0;
    int link = 0;
    const long bytes = ov_read(&ogg.vf, reinterpret_cast<char*>(buffer),
                               frames_wanted * channels * 2, 0, 2, 1, &link);
    if (bytes == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (bytes < 0) return -1;
    if (bytes == 0) return 0;
    const vorbis_info* link_info = ov_info(&ogg.vf, link);
    const int link_channels = link_info ? link_info->channels : channels;
    if (link_channels < 1) return -1;
    const int frames = static_cast<int>(bytes / (2 * link_channels));
    for (int i = 0; i < frames; ++i) {
      const int16_t* frame = buffer + i * link_channels;
      stereo[i * 2] = frame[0];
      stereo[i * 2 + 1] = link_channels > 1 ? frame[1] : frame[0];
    }
    if (frames > 0) return frames;
  }
  return -1;
}

int DecodeStreamChunk(const std::string& path, OggStream& ogg, bool restart, bool loop,
                      int64_t loop_frame, int16_t* out, int max_frames, bool& reached_end) {
  reached_end = false;
  if (restart && ogg.open && ov_pcm_seek(&ogg.vf, 0) != 0) CloseOgg(ogg);
  if (!ogg.open) {
    std::string reason;
    if (!OpenOgg(path, ogg, reason)) {
      reached_end = true;
      return 0;
    }
  }
  int done = 0;
  int empty_loops = 0;  // a loop that yields nothing would spin forever
  while (done < max_frames) {
    const int got = ReadOggFrames(ogg, out + done * 2, max_frames - done);
    if (got > 0) {
      done += got;
      empty_loops = 0;
      continue;
    }
    if (got < 0 || !loop || ++empty_loops > 1 || ov_pcm_seek(&ogg.vf, loop_frame) != 0) {
      reached_end = true;
      break;
    }
  }
  return done;
}
