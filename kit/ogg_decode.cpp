// Ogg Vorbis decoding through vorbisfile, over our own stdio callbacks so that the
// UTF-8 paths and the file's lifetime stay in our hands.
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <deque>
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
  ogg.frames_link = -1;
  ogg.next_frame = 0;
  ogg.finished = false;
  ogg.entry = LoopEntry{};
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

// The frames of `link` that play: none for a link at another rate.
int64_t PlayedLength(OggStream& ogg, int link) {
  const vorbis_info* info = ov_info(&ogg.vf, link);
  const int64_t length = ov_pcm_total(&ogg.vf, link);
  return info && info->rate == ogg.rate && length > 0 ? length : 0;
}

// The frames that play in the links before `link`.
int64_t PlayedBefore(OggStream& ogg, int link) {
  int64_t frames = 0;
  for (int l = 0; l < link; ++l) frames += PlayedLength(ogg, l);
  return frames;
}

// Where decoding starts again for link frame `into_link`. A raw seek to a page hands
// the decoder the packets that begin on that page; the first one decoded only primes
// it, and its output starts where that packet's window meets the next one's, so
// passing over the packets before the latest one that starts at or before the frame
// leaves less than a packet to decode. Where each packet's output starts follows from
// the block sizes of the packets before it, read from the link's pages without
// decoding anything, so the answer holds whatever positions the pages carry or lack.
// Two kinds of packet are passed by: those that begin on the link's last page (the raw
// seek drops them, since that page's position may be short), and, in a link whose
// first position is short of the frames before it (the decoder then trims its start,
// but only as far as the packet it met the position on), those on the link's first
// page before that position, where a restart would trim differently.
LoopEntry FindEntry(OggStream& ogg, int link, int64_t into_link) {
  const OggVorbis_File& vf = ogg.vf;
  LoopEntry best{link, into_link, vf.offsets[link], 0, 0};
  vorbis_info* info = ov_info(&ogg.vf, link);
  if (!info || !info->codec_setup || !vf.dataoffsets || !vf.serialnos) return best;
  const int64_t first_page = vf.dataoffsets[link];
  if (first_page < 0 || fseeko(ogg.file, static_cast<off_t>(first_page), SEEK_SET) != 0)
    return best;
  const long serial = static_cast<long>(vf.serialnos[link]);
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));
  ogg_stream_reset(&stream);  // the first page read is not the stream's first
  struct Start {
    int64_t page;
    bool usable;
  };
  std::deque<Start> starts;  // where each packet not yet read out began
  int64_t raw = 0;           // where the output starts when the packet just read primes, untrimmed
  int64_t trim = 0;
  long last_block = -1;
  int64_t counted_page = -1;  // the page the last packet read began on
  int counted = 0;            // packets read so far that began there
  bool placed = false;        // the first position the decoder would meet has been read
  bool past = false;          // a packet whose output starts after the frame has been read
  int64_t at = first_page;
  for (bool more = true; more && !(past && placed);) {
    char* buffer = ogg_sync_buffer(&sync, 8192);
    const size_t got = buffer ? std::fread(buffer, 1, 8192, ogg.file) : 0;
    more = got > 0;
    ogg_sync_wrote(&sync, static_cast<long>(got));
    ogg_page page;
    for (long step; more && !(past && placed) && (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
      const int64_t page_start = at;
      at += step < 0 ? -step : step;
      if (step < 0) continue;
      more = page_start < vf.offsets[link + 1];
      if (!more) break;
      if (ogg_page_serialno(&page) != serial) continue;
      // A packet begins on every segment after one that ends a packet, and on the
      // first segment unless the page carries a packet over from the one before.
      for (int segment = 0; segment < page.header[26]; ++segment) {
        if (segment == 0 ? !ogg_page_continued(&page) : page.header[27 + segment - 1] < 255)
          starts.push_back({page_start, !ogg_page_eos(&page)});
      }
      ogg_stream_pagein(&stream, &page);
      ogg_packet packet;
      for (int out; more && (out = ogg_stream_packetout(&stream, &packet)) != 0;) {
        more = out > 0 && !starts.empty();  // a gap in the pages: what was found stands
        if (!more) break;
        const Start start = starts.front();
        starts.pop_front();
        const long block = vorbis_packet_blocksize(info, &packet);
        if (block < 0) continue;  // not audio: the raw seek and the decoder pass it over too
        const int64_t frames = last_block < 0 ? 0 : (last_block + block) / 4;
        raw += frames;
        last_block = block;
        if (start.page != counted_page) counted = 0;
        counted_page = start.page;
        const int skip = counted++;
        if (!placed && packet.granulepos != -1 && !packet.e_o_s) {
          placed = true;
          if (raw > packet.granulepos) {
            trim = std::min(raw - packet.granulepos, frames);
            if (best.offset == first_page)
              best = LoopEntry{link, into_link, vf.offsets[link], 0, 0};
          }
        }
        const int64_t frame = raw - (placed ? trim : 0);
        if (frame > into_link) {
          past = true;
        } else if (start.usable && !past) {
          best = LoopEntry{link, into_link, start.page, skip, frame};
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return best;
}

}  // namespace

int ReadOggFrames(OggStream& ogg, int16_t* out, int out_channels, int max_frames) {
  if (max_frames <= 0) return 0;
  for (int holes = 0, skips = 0; ogg.pending_next >= ogg.pending_frames;) {
    if (ogg.finished) return 0;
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
    int64_t frames = bytes / (2 * info->channels);
    frames_decoded.fetch_add(frames, std::memory_order_relaxed);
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
    // A link reached by reading on counts from its start; one a seek went into, from
    // where the seek put it.
    const int64_t link_start = PlayedBefore(ogg, link);
    if (link != ogg.frames_link) {
      ogg.frames_link = link;
      ogg.next_frame = link_start;
    }
    // Frames past the link's length do not play: the padding of its last packet, which
    // the decoder trims only after meeting another position of the link on the way
    // (not after a seek into a link whose pages carry none), or a damaged file's
    // surplus. The rest of the link is jumped over.
    const int64_t length = ov_pcm_total(&ogg.vf, link);
    if (length >= 0) frames = std::clamp<int64_t>(link_start + length - ogg.next_frame, 0, frames);
    if (frames == 0) {
      if (link + 1 >= ov_streams(&ogg.vf)) {
        ogg.finished = true;
        return 0;
      }
      if (CanSkipLinks(ogg)) {
        if (!SkipLink(ogg, link)) return 0;
        ++skips;
      }
      continue;
    }
    ogg.pending_channels = info->channels;
    ogg.pending_frames = static_cast<int>(frames);
    ogg.pending_next = 0;
  }
  const int frames = std::min(max_frames, ogg.pending_frames - ogg.pending_next);
  for (int i = 0; i < frames; ++i, ++ogg.pending_next) {
    FoldFrame(ogg.pending + ogg.pending_next * ogg.pending_channels, ogg.pending_channels,
              out + i * out_channels, out_channels);
  }
  ogg.next_frame += frames;
  return frames;
}

int64_t PlayedOggFrames(OggStream& ogg) {
  return PlayedBefore(ogg, static_cast<int>(ov_streams(&ogg.vf)));
}

bool SeekOgg(OggStream& ogg, int64_t frame) {
  ogg.pending_frames = ogg.pending_next = 0;
  ogg.finished = false;
  if (!CanSkipLinks(ogg)) return false;
  // The link that holds the frame, counted over the links that play.
  int link = 0;
  int64_t link_start = 0, into_link = 0, start = 0;
  for (int l = 0, links = static_cast<int>(ov_streams(&ogg.vf)); l < links; ++l) {
    const int64_t length = PlayedLength(ogg, l);
    if (frame < start + length) {
      link = l;
      link_start = start;
      into_link = frame - start;
      break;
    }
    start += length;
  }
  // vorbisfile's own seek by frame bisects the file for a page and can take a stale
  // one from its buffer on a damaged file, corrupting its memory. The reader only ever
  // jumps to a page's byte offset (a raw seek reads every page afresh), drops the
  // packets there that come before the one that primes the decoder for the frame,
  // undecoded, and decodes the rest of the way to it.
  if (into_link > 0 && (ogg.entry.link != link || ogg.entry.into_link != into_link))
    ogg.entry = FindEntry(ogg, link, into_link);
  const LoopEntry entry =
      into_link > 0 ? ogg.entry : LoopEntry{link, 0, ogg.vf.offsets[link], 0, 0};
  if (ov_raw_seek(&ogg.vf, entry.offset) != 0) return false;
  for (int i = 0; i < entry.skip; ++i) ogg_stream_packetout(&ogg.vf.os, nullptr);
  ogg.frames_link = link;
  ogg.next_frame = link_start + entry.frame;
  int16_t scratch[2048 * 2];
  while (ogg.next_frame < frame) {
    const int64_t left = frame - ogg.next_frame;
    const int got = ReadOggFrames(ogg, scratch, 2, static_cast<int>(std::min<int64_t>(left, 2048)));
    if (got < 0) return false;
    if (got == 0) break;
  }
  return true;
}
