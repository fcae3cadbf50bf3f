// Fuzz entry point: a link's three Vorbis header packets, read by the kit's own
// reader and by libvorbis side by side. The input is the identification header
// (30 bytes), the comment header's length in four bytes (lowest first), the
// comment header, and the setup header in what is left. The two readers must take
// and refuse the same packets; a setup the kit lets through must be cheap for
// libvorbis to build (fuzz.sh bounds each allocation, the memory and the time).
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "kit/sound_internal.h"
#include "kit/vorbis_headers.h"

namespace {

void Disagree(const char* packet, bool kit) {
  std::fprintf(stderr, "the kit %s a %s header that libvorbis %s\n", kit ? "takes" : "refuses",
               packet, kit ? "refuses" : "takes");
  std::abort();
}

// libvorbis's own reading of a packet, and whether it took it.
bool LibvorbisTakes(vorbis_info& info, vorbis_comment& comment, const uint8_t* data, size_t size,
                    bool first) {
  ogg_packet packet{};
  packet.packet = const_cast<uint8_t*>(data);
  packet.bytes = static_cast<long>(size);
  packet.b_o_s = first ? 1 : 0;
  return vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 34) return 0;
  const size_t declared = data[30] | data[31] << 8 | data[32] << 16 | size_t{data[33]} << 24;
  const size_t comment_size = std::min(declared, size - 34);
  const uint8_t* comment = data + 34;
  const uint8_t* setup = comment + comment_size;
  const size_t setup_size = size - 34 - comment_size;

  vorbis_info info;
  vorbis_comment comments;
  vorbis_info_init(&info);
  vorbis_comment_init(&comments);
  VorbisIdHeader id;
  const bool id_read = ReadVorbisIdHeader(data, 30, id);
  if (id_read != LibvorbisTakes(info, comments, data, 30, true))
    Disagree("identification", id_read);
  VorbisCommentFigures comment_figures;
  const bool comment_read =
      id_read && ReadVorbisCommentHeader(comment, comment_size, comment_figures);
  if (id_read && comment_read != LibvorbisTakes(info, comments, comment, comment_size, false))
    Disagree("comment", comment_read);
  // A setup beyond the bounds is never handed to libvorbis: that is the point.
  VorbisSetupFigures figures;
  std::string reason;
  const bool setup_read =
      comment_read && ReadVorbisSetupHeader(setup, setup_size, id.channels, figures);
  if (comment_read && VorbisSetupWithinBounds(figures, 0, reason)) {
    if (setup_read != LibvorbisTakes(info, comments, setup, setup_size, false))
      Disagree("setup", setup_read);
    vorbis_dsp_state dsp;
    if (setup_read && vorbis_synthesis_init(&dsp, &info) == 0) {
      vorbis_block block;
      vorbis_block_init(&dsp, &block);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
  }
  vorbis_comment_clear(&comments);
  vorbis_info_clear(&info);
  return 0;
}
