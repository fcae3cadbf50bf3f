// Helpers for the kit's own tests: a headless kit in a scratch working folder, and
// small picture and sound files made on the spot with libpng, libjpeg and vorbisenc.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>
// clang-format off: jpeglib.h needs stdio first
#include <jpeglib.h>
// clang-format on

#include "kit/kit.h"
#include "kit/kit_probe.h"

// Every kit test runs headless in a fresh folder of its own, so that "Log.txt" and
// written files start empty.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kit_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ProbeReset();
    ProbeSetHeadless(true);
    ProbeSetRandomSeed(1);
    ProbeSetCalendarClock(1700000000);
    ASSERT_EQ(InitializeKit(), 0);
  }
  void TearDown() override {
    ProbeReset();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

inline std::vector<std::string> ReadLogLines() {
  std::vector<std::string> lines;
  std::ifstream log("Log.txt");
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// The log's last line, or a line that says there is none, so that a check of it fails
// rather than reads past an empty list.
inline std::string LastLogLine() {
  const std::vector<std::string> lines = ReadLogLines();
  return lines.empty() ? "(Log.txt holds no line)" : lines.back();
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A PNG in any colour type; `rows` holds the packed rows as libpng expects them.
struct PngRecipe {
  int width = 1, height = 1;
  int color_type = PNG_COLOR_TYPE_RGBA;
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<unsigned char> rows;
  std::vector<png_color> palette;
  std::vector<unsigned char> trns;  // palette alpha
};

inline void WritePng(const std::string& path, const PngRecipe& recipe) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bit_depth, recipe.color_type,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!recipe.palette.empty()) {
    png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
  }
  if (!recipe.trns.empty()) {
    png_set_tRNS(png, info, recipe.trns.data(), static_cast<int>(recipe.trns.size()), nullptr);
  }
  png_write_info(png, info);
  const size_t stride = recipe.rows.size() / recipe.height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < recipe.height; ++y) {
    rows.push_back(const_cast<png_bytep>(recipe.rows.data() + y * stride));
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// An RGBA picture of 0xAARRGGBB pixels as an 8-bit RGBA PNG.
inline void WriteArgbPng(const std::string& path, int width, int height,
                         const std::vector<uint32_t>& argb) {
  ASSERT_EQ(ProbeWritePng(path.c_str(), argb.data(), width, height), 0);
}

inline void WriteJpeg(const std::string& path, int width, int height, int components,
                      const std::vector<unsigned char>& samples, bool progressive) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

// Encodes frames[channel][i] (floats in -1..1) as Ogg Vorbis. Links of a chained
// file need serial numbers of their own.
inline void WriteOgg(const std::string& path, int rate,
                     const std::vector<std::vector<float>>& frames, int serial = 1,
                     float quality = 0.1f) {
  const int channels = static_cast<int>(frames.size());
  const long count = static_cast<long>(frames[0].size());
  vorbis_info info;
  vorbis_info_init(&info);
  ASSERT_EQ(vorbis_encode_init_vbr(&info, channels, rate, quality), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) {
    std::fwrite(page.header, 1, page.header_len, file);
    std::fwrite(page.body, 1, page.body_len, file);
  }
  long done = 0;
  bool finished = false;
  bool input_closed = false;
  while (!finished) {
    const long chunk = std::min(4096L, count - done);
    if (input_closed) {
      finished = true;  // everything is out; no end page would be a writer fault
    } else if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (int c = 0; c < channels; ++c) {
        for (long i = 0; i < chunk; ++i) buffer[c][i] = frames[c][done + i];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      done += chunk;
    } else {
      vorbis_analysis_wrote(&dsp, 0);
      input_closed = true;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          std::fwrite(page.header, 1, page.header_len, file);
          std::fwrite(page.body, 1, page.body_len, file);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
  }
  std::fclose(file);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

// One link of a chained file: its rate and the tone of each of its channels.
struct OggLink {
  int rate;
  int channels;
  double seconds;
};

// Complete Ogg Vorbis streams one after another make a chained file. Each channel
// carries a sweep of its own, so that a sample from the wrong place or side shows.
inline void WriteChainedOgg(const std::string& path, const std::vector<OggLink>& links) {
  std::vector<unsigned char> bytes;
  for (size_t l = 0; l < links.size(); ++l) {
    const OggLink& link = links[l];
    std::vector<std::vector<float>> channels;
    for (int c = 0; c < link.channels; ++c) {
      std::vector<float> samples(static_cast<size_t>(link.rate * link.seconds));
      for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / link.rate;
        samples[i] = static_cast<float>(
            0.5 * std::sin(6.283185307 * (200 + 150 * c + 40 * l) * t * (1 + 0.5 * t)));
      }
      channels.push_back(std::move(samples));
    }
    const std::string part = path + ".link";
    WriteOgg(part, link.rate, channels, static_cast<int>(l + 1));
    const std::vector<unsigned char> link_bytes = ReadBytes(part);
    bytes.insert(bytes.end(), link_bytes.begin(), link_bytes.end());
    std::remove(part.c_str());
  }
  WriteBytes(path, bytes);
}

// A tone that changes all the time, so a frame from the wrong place shows.
inline std::vector<float> Tone(int rate, double seconds, double hertz) {
  std::vector<float> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    samples[i] = static_cast<float>(0.6 * std::sin(2 * std::numbers::pi * hertz * t * (1 + t)));
  }
  return samples;
}

struct Decoded {
  int rate = 0;
  std::vector<int16_t> stereo;  // what the mixer should play at unity, frame by frame
  int64_t frames() const { return static_cast<int64_t>(stereo.size() / 2); }
};

// vorbisfile's own decode as the kit should play it: mono on both sides, three
// channels (left, centre, right) folded to two, and links at another rate than the
// first left out.
inline Decoded DecodeReference(const std::string& path) {
  Decoded out;
  OggVorbis_File vf;
  EXPECT_EQ(ov_fopen(path.c_str(), &vf), 0);
  ov_raw_seek(&vf, 0);  // vorbisfile's open leaves a chained file on its last link
  out.rate = static_cast<int>(ov_info(&vf, 0)->rate);
  int16_t buffer[4096];
  int link = 0;
  for (long bytes; (bytes = ov_read(&vf, reinterpret_cast<char*>(buffer), sizeof buffer, 0, 2, 1,
                                    &link)) > 0;) {
    const vorbis_info* info = ov_info(&vf, link);
    if (info->rate != out.rate) continue;
    const int channels = info->channels;
    for (long i = 0; i < bytes / 2; i += channels) {
      const int16_t* f = buffer + i;
      int left = f[0], right = channels > 1 ? f[1] : f[0];
      if (channels == 3) {
        left = (2 * f[0] + f[1]) / 3;
        right = (f[1] + 2 * f[2]) / 3;
      }
      out.stereo.push_back(static_cast<int16_t>(left));
      out.stereo.push_back(static_cast<int16_t>(right));
    }
  }
  ov_clear(&vf);
  return out;
}

// The source frame heard at output frame i of a loop, at 44100 Hz.
inline int64_t SourceFrame(const Decoded& ref, int64_t loop_start, int64_t i) {
  int64_t frame = i * ref.rate / 44100;
  if (frame >= ref.frames())
    frame = loop_start + (frame - ref.frames()) % (ref.frames() - loop_start);
  return frame;
}

// An Ogg file cut into its pages, each page's bytes whole.
inline std::vector<std::vector<unsigned char>> SplitOggPages(
    const std::vector<unsigned char>& bytes) {
  std::vector<std::vector<unsigned char>> pages;
  for (size_t at = 0; at + 27 <= bytes.size();) {
    size_t length = 27 + bytes[at + 26];
    for (int s = 0; s < bytes[at + 26] && at + 27 + s < bytes.size(); ++s)
      length += bytes[at + 27 + s];
    if (at + length > bytes.size()) break;
    pages.emplace_back(bytes.begin() + static_cast<long>(at),
                       bytes.begin() + static_cast<long>(at + length));
    at += length;
  }
  return pages;
}

// Sets a page's frame position (its granule position) and seals it with a new checksum.
inline void SetPageGranule(std::vector<unsigned char>& page, int64_t granule) {
  for (int i = 0; i < 8; ++i)
    page[6 + i] = static_cast<unsigned char>(uint64_t(granule) >> (8 * i));
  ogg_page og{page.data(), 27 + page[26], page.data() + 27 + page[26],
              static_cast<long>(page.size()) - 27 - page[26]};
  ogg_page_checksum_set(&og);
}

inline int64_t PageGranule(const std::vector<unsigned char>& page) {
  int64_t granule = 0;
  for (int i = 7; i >= 0; --i) granule = (granule << 8) | page[6 + i];
  return granule;
}
