// Ogg Vorbis decoding through vorbisfile, over our own stdio callbacks so that the
// UTF-8 paths and the file's lifetime stay in our hands.
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "kit/kit_internal.h"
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

std::atomic<int64_t> frames_decoded{0};

}  // namespace

int64_t OggFramesDecoded() {
  return frames_decoded.load(std::memory_order_relaxed);
}

bool OpenOgg(const std::string& path, OggStream& ogg, std::string& reason) {
  // A folder or a named pipe at a tune's path is refused, never waited on.
  ogg.file = OpenRegularFile(path.c_str(), reason);
  if (!ogg.file) return false;
  const int status = ov_open_callbacks(ogg.file, &ogg.vf, nullptr, 0, kFileCallbacks);
  if (status != 0) {
    std::fclose(ogg.file);  // vorbisfile leaves the file to us when the open fails
    ogg.file = nullptr;
    reason = "not an Ogg Vorbis file (" + std::to_string(status) + ")";
    return false;
  }
  ogg.open = true;
  // vorbisfile 1.3.7 ends its open of a chained file with the decoder still set on
  // the last link, and the first link's pages are passed over as another stream's:
  // the first link would never play on the first run. Reading from the first byte
  // again sets the decoder on the first link.
  if (ov_streams(&ogg.vf) > 1 && ov_raw_seek(&ogg.vf, 0) != 0) {
    CloseOgg(ogg);
    reason = "cannot go back to the start of a chained Ogg file";
    return false;
  }
  const vorbis_info* first = ov_info(&ogg.vf, 0);
  ogg.rate = first ? first->rate : 0;
  return true;
}

void CloseOgg(OggStream& ogg) {
  if (ogg.open) ov_clear(&ogg.vf);  // closes the file through CloseCallback
  ogg.open = false;
  ogg.file = nullptr;
  ogg.pending_frames = ogg.pending_next = 0;
  ogg.page_for_link = -1;
}

namespace {

// Where each channel of a link goes when it is folded to two: 'L' left, 'R' right,
// 'C' both (half to each), '-' nowhere (the low-frequency channel). The orders are
// Vorbis's own for one to eight channels; past eight there is no agreed order, so
// channels simply alternate between the sides.
char ChannelSide(int channels, int index) {
  static const char* const kLayouts[] = {"",      "C",      "LR",      "LCR",     "LRLR",
                                         "LCRLR", "LCRLR-", "LCRLRC-", "LCRLRLR-"};
  if (channels <= 8) return kLayouts[channels][index];
  return index % 2 == 0 ? 'L' : 'R';
}

void FoldFrame(const int16_t* in, int channels, int16_t* out, int out_channels) {
  int left = in[0], right = in[channels > 1 ? 1 : 0];
  if (channels > 2) {
    // Weighted means: a side channel counts twice, a centre channel once on each side.
    int sums[2] = {0, 0}, weights[2] = {0, 0};
    for (int c = 0; c < channels; ++c) {
      const char side = ChannelSide(channels, c);
      for (int s = 0; s < 2; ++s) {
        const int weight = side == 'C' ? 1 : side == (s == 0 ? 'L' : 'R') ? 2 : 0;
        sums[s] += in[c] * weight;
        weights[s] += weight;
      }
    }
    left = weights[0] ? sums[0] / weights[0] : 0;
    right = weights[1] ? sums[1] / weights[1] : 0;
  }
  if (out_channels == 1) {
    out[0] = static_cast<int16_t>(channels == 1 ? left : (left + right) / 2);
  } else {
    out[0] = static_cast<int16_t>(left);
    out[1] = static_cast<int16_t>(right);
  }
}

// vorbisfile knows where each link begins only in a file it can seek in; any
// other is decoded through.
bool CanSkipLinks(const OggStream& ogg) {
  return ogg.vf.seekable && ogg.vf.offsets;
}

// Jumps over the rest of a link that does not play, to the start of the next.
// False when there is no next link.
bool SkipLink(OggStream& ogg, int link) {
  if (link + 1 >= ov_streams(&ogg.vf)) return false;
  return ov_raw_seek(&ogg.vf, ogg.vf.offsets[link + 1]) == 0;
}

// The start of a page of `link` from which decoding reaches the link's frame
// `into_link` soon after: the page after the last one that ends well before it (a
// decoder starting on a page needs its first packet to prime itself, and a packet
// spans up to 8192 frames). Only the pages' headers are read, through the decoder's
// own file, whose position is given back after; the answer is kept for the next
// turn of the loop.
int64_t PageBefore(OggStream& ogg, int link, int64_t into_link, int64_t link_offset) {
  if (!ogg.vf.offsets || !ogg.vf.pcmlengths || !ogg.vf.serialnos) return link_offset;
  if (ogg.page_for_frame == into_link && ogg.page_for_link == link) return ogg.page_before;
  const int64_t link_end = ogg.vf.offsets[link + 1];
  const int64_t before = into_link + ogg.vf.pcmlengths[link * 2] - 8192;
  const long serial = static_cast<long>(ogg.vf.serialnos[link]);
  const off_t was = ftello(ogg.file);
  if (before <= 0 || was < 0 || fseeko(ogg.file, static_cast<off_t>(link_offset), SEEK_SET) != 0)
    return link_offset;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  int64_t found = link_offset, at = link_offset;
  for (bool more = true; more && at < link_end;) {
    char* buffer = ogg_sync_buffer(&sync, 8192);
    const size_t got = buffer ? std::fread(buffer, 1, 8192, ogg.file) : 0;
    more = got > 0;
    ogg_sync_wrote(&sync, static_cast<long>(got));
    ogg_page page;
    for (long step; more && (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
      at += step < 0 ? -step : step;
      if (step < 0 || ogg_page_serialno(&page) != serial) continue;
      const int64_t granule = ogg_page_granulepos(&page);
      if (granule > before || at >= link_end) {
        more = false;
      } else if (granule >= 0) {
        found = at;  // the next page starts here
      }
    }
  }
  ogg_sync_clear(&sync);
  fseeko(ogg.file, was, SEEK_SET);
  ogg.page_for_link = link;
  ogg.page_for_frame = into_link;
  ogg.page_before = found;
  return found;
}

}  // namespace

int ReadOggFrames(OggStream& ogg, int16_t* out, int out_channels, int max_frames) {
  if (max_frames <= 0) return 0;
  for (int holes = 0, skips = 0; ogg.pending_next >= ogg.pending_frames;) {
    if (holes >= 64 || skips > kMaxOggLinks) return -1;
    // vorbisfile hands out whole frames of whichever link it reaches, and the next
    // link may have fewer channels than the one before: it decodes into a buffer of
    // our own, and the caller gets no more frames than it asked for.
    int link = 0;
    const long bytes = ov_read(&ogg.vf, reinterpret_cast<char*>(ogg.pending),
                               static_cast<int>(sizeof ogg.pending), 0, 2, 1, &link);
    if (bytes == OV_HOLE) {  // a gap in the data: decoding goes on after it
      ++holes;
      continue;
    }
    if (bytes < 0) return -1;
    if (bytes == 0) return 0;
    const vorbis_info* info = ov_info(&ogg.vf, link);
    if (!info || info->channels < 1 || info->channels > 255) return -1;
    frames_decoded.fetch_add(bytes / (2 * info->channels), std::memory_order_relaxed);
    // A link at another rate than the first would play at the wrong pitch and speed:
    // it is left out, and the sound goes on with the next link. Its first packets are
    // all that get decoded: the reader jumps over the rest of it.
    if (info->rate != ogg.rate) {
      if (CanSkipLinks(ogg)) {
        if (!SkipLink(ogg, link)) return 0;
        ++skips;
      }
      continue;
    }
    ogg.pending_channels = info->channels;
    ogg.pending_frames = static_cast<int>(bytes / (2 * info->channels));
    ogg.pending_next = 0;
  }
  const int frames = std::min(max_frames, ogg.pending_frames - ogg.pending_next);
  for (int i = 0; i < frames; ++i, ++ogg.pending_next) {
    FoldFrame(ogg.pending + ogg.pending_next * ogg.pending_channels, ogg.pending_channels,
              out + i * out_channels, out_channels);
  }
  return frames;
}

int64_t PlayedOggFrames(OggStream& ogg) {
  int64_t frames = 0;
  for (int link = 0; link < ov_streams(&ogg.vf); ++link) {
    const vorbis_info* info = ov_info(&ogg.vf, link);
    const int64_t length = ov_pcm_total(&ogg.vf, link);
    if (info && info->rate == ogg.rate && length > 0) frames += length;
  }
  return frames;
}

bool SeekOgg(OggStream& ogg, int64_t frame) {
  ogg.pending_frames = ogg.pending_next = 0;
  // The link that holds the frame, and where it is in vorbisfile's count (which
  // counts the frames of skipped links too).
  const int links = static_cast<int>(ov_streams(&ogg.vf));
  int link = 0;
  int64_t link_start = 0, into_link = 0, played = 0, counted = 0;
  for (int l = 0; l < links; ++l) {
    const vorbis_info* info = ov_info(&ogg.vf, l);
    const int64_t length = std::max<int64_t>(ov_pcm_total(&ogg.vf, l), 0);
    if (info && info->rate == ogg.rate && frame < played + length) {
      link = l;
      link_start = counted;
      into_link = frame - played;
      break;
    }
    if (info && info->rate == ogg.rate) played += length;
    counted += length;
  }
  // vorbisfile's own seek by frame can take a stale page from its buffer on a
  // damaged file and corrupt its memory, so the reader only ever jumps to a byte
  // offset (a raw seek reads every page afresh) and decodes forward from there.
  const int64_t target = link_start + into_link;
  const int64_t link_offset = ogg.vf.offsets ? ogg.vf.offsets[link] : 0;
  if (ov_raw_seek(&ogg.vf, PageBefore(ogg, link, into_link, link_offset)) != 0) return false;
  int64_t at = ov_pcm_tell(&ogg.vf);
  if (at < link_start || at > target) {
    // The page misled the search (a damaged file): decode the whole link up to it.
    if (ov_raw_seek(&ogg.vf, link_offset) != 0) return false;
    at = std::clamp<int64_t>(ov_pcm_tell(&ogg.vf), link_start, target);
  }
  int16_t scratch[2048 * 2];
  for (int64_t left = target - at; left > 0;) {
    const int got = ReadOggFrames(ogg, scratch, 2, static_cast<int>(std::min<int64_t>(left, 2048)));
    if (got < 0) return false;
    if (got == 0) break;
    left -= got;
  }
  return true;
}

int DecodeStreamChunk(const std::string& path, OggStream& ogg, bool restart, bool loop,
                      int64_t loop_frame, int16_t* out, int max_frames, bool& reached_end) {
  reached_end = false;
  if (restart && ogg.open && !SeekOgg(ogg, 0)) CloseOgg(ogg);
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
    const int got = ReadOggFrames(ogg, out + done * 2, 2, max_frames - done);
    if (got > 0) {
      done += got;
      empty_loops = 0;
      continue;
    }
    if (got < 0 || !loop || ++empty_loops > 1 || !SeekOgg(ogg, loop_frame)) {
      reached_end = true;
      break;
    }
  }
  return done;
}
