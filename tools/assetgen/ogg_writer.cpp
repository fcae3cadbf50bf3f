/*
 * Encodes interleaved float audio into an Ogg Vorbis file with libvorbis at variable bitrate. The
 * three header packets go out first on pages of their own, then samples reach the encoder in
 * chunks, and each finished block becomes packets and pages written as they appear. A write
 * failure is remembered in ok while encoding carries on, and every library state is cleared before
 * the file is closed.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

#include "output_file.h"

namespace assetgen {

namespace {

bool WritePage(FILE* file, const ogg_page& page) {
  return std::fwrite(page.header, 1, page.header_len, file) ==
             static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool WriteOgg(std::string_view path, const std::vector<float>& samples, int channels, float quality,
              uint32_t serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  // The settings are checked before the file is opened, so refused settings leave no file behind.
  if (vorbis_encode_init_vbr(&info, channels, kSampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    ReportFailure(path, "vorbis encoder refused the settings");
    return false;
  }
  FILE* file = OpenOutput(path);
  if (!file) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "virello-assetgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The caller's serial is used so that repeated runs write identical bytes.
  ogg_stream_init(&stream, static_cast<int>(serial));

  bool ok = true;
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) ok = WritePage(file, page) && ok;

  // Only whole frames count; a trailing partial frame is not encoded.
  const long frames = static_cast<long>(samples.size() / channels);
  const long chunk = 4096;
  long done = 0;
  bool finished = false;
  while (!finished) {
    long count = std::min(chunk, frames - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = std::clamp(samples[(done + i) * channels + c], -1.0f, 1.0f);
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    } else {
      // Writing zero frames marks the end of input, after which the encoder flushes its last
      // blocks and the final page carries end-of-stream.
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          // WritePage runs first, so pages are still written after an earlier failure.
          ok = WritePage(file, page) && ok;
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    // If no end-of-stream page has come out once input has ended, the rest is flushed and the loop
    // stops anyway.
    if (count <= 0 && !finished) {
      // Everything is in; flush what the stream still holds.
      while (ogg_stream_flush(&stream, &page) != 0) ok = WritePage(file, page) && ok;
      finished = true;
    }
  }

  // States are cleared in reverse order of creation.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!ok) ReportFailure(path, "write failed");
  return CloseOutput(file, path) && ok;
}

}  // namespace assetgen
