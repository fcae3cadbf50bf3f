// PNG reading (every colour type, into 0xAARRGGBB) and writing (for screenshots).
// libpng reports faults by longjmp, so the functions that call it keep only plain
// locals and hand ownership of buffers to their callers.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/kit_internal.h"

namespace {

static_assert(std::endian::native == std::endian::little,
              "the decoders write bytes B, G, R, A, which is 0xAARRGGBB only in a "
              "little-endian word");

struct PngReadJob {
  const uint8_t* data;
  size_t size;
  size_t pos;
  char error[160];
  PictureTarget* target;
  png_uint_32 width;             // set once the rows are about to be read
  png_uint_32 height;            // likewise
  png_uint_32 rows_handed_over;  // rows given to the target so far
  size_t read_after_pixels;      // bytes libpng asked for once every row was decoded
  bool stopped_after_pixels;
  unsigned char* interlaced;  // malloc'd by the decoder, freed by the caller
  png_bytep* rows;            // likewise
};

// Once its last row is decoded, libpng goes on inflating whatever compressed data
// follows the picture's own (a few KB of it can unpack to a gigabyte of zeros) only
// to warn that there is too much. A picture's own pixel data ends in a few bytes
// (end of stream, Adler-32, the chunk's CRC, perhaps one more chunk header), so
// those are still read and checked; past this many the reading stops and the
// picture stands as decoded.
constexpr size_t kMostBytesAfterPixels = 1024;

void OnPngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngReadJob*>(png_get_error_ptr(png));
  std::snprintf(job->error, sizeof job->error, "%s", message ? message : "damaged PNG");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// True once libpng has decoded every row: the row count has reached the height, or
// for an interlaced picture (whose rows count from 0 again in each pass) the
// seventh pass is over.
bool AllRowsDecoded(png_structp png, const PngReadJob& job) {
  return job.height > 0 &&
         (png_get_current_row_number(png) >= job.height || png_get_current_pass_number(png) >= 7);
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* job = static_cast<PngReadJob*>(png_get_io_ptr(png));
  if (AllRowsDecoded(png, *job)) {
    job->read_after_pixels += length;
    if (job->read_after_pixels > kMostBytesAfterPixels) {
      job->stopped_after_pixels = true;
      png_longjmp(png, 1);
    }
  }
  if (length > job->size - job->pos) png_error(png, "file is cut short");
  std::memcpy(out, job->data + job->pos, length);
  job->pos += length;
}

// An interlaced picture comes in passes over the whole picture, so it is decoded
// whole first and handed over row by row afterwards; the game's own pictures are
// not interlaced and go straight into their rows.
void ReadInterlacedImage(png_structp png, PngReadJob* job) {
  const size_t stride = static_cast<size_t>(job->width) * 4;
  job->interlaced = static_cast<unsigned char*>(std::malloc(stride * job->height));
  job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * job->height));
  if (!job->interlaced || !job->rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < job->height; ++y) job->rows[y] = job->interlaced + stride * y;
  png_read_image(png, job->rows);
}

// Hands the target the rows it has not had yet: an interlaced picture's, or the
// last row of one whose reading stopped inside that row's png_read_row.
void HandOverRemainingRows(PngReadJob& job) {
  for (png_uint_32 y = job.rows_handed_over; y < job.height; ++y) {
    if (job.interlaced) {
      std::memcpy(PictureRow(*job.target, static_cast<int>(y)), job.rows[y],
                  static_cast<size_t>(job.width) * 4);
    }
    FinishPictureRow(*job.target, static_cast<int>(y));
  }
  job.rows_handed_over = job.height;
}

// The game reads only pixels, so every chunk but the picture's own (IHDR, PLTE,
// tRNS, IDAT, IEND) is skipped unread: libpng would otherwise claim as much memory
// as a text or palette chunk declares (2 GB from a 343-byte file) and inflate every
// compressed text in full. The limits stand behind that should a chunk be read all
// the same: none may claim more than the largest picture's own pixels, and few are
// kept.
void SkipChunksTheGameNeverReads(png_structp png) {
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(kMaxImagePixels) * 4);
  png_set_chunk_cache_max(png, 16);
}

bool RunPngDecoder(PngReadJob* job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return job->stopped_after_pixels;
  }
  png_set_read_fn(png, job, ReadFromMemory);
  SkipChunksTheGameNeverReads(png);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!PictureSizeAllowed(width, height)) {
    char message[96];
    std::snprintf(message, sizeof message, "%u x %u pixels is larger than a picture may be",
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    png_error(png, message);
  }

  // Everything becomes 8-bit B, G, R, A: palettes and tRNS expand to alpha, greys to
  // colour.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_error(png, "unexpected pixel layout");
  }

  StartPicture(*job->target, static_cast<int>(width), static_cast<int>(height));
  job->width = width;
  job->height = height;
  if (passes > 1) {
    ReadInterlacedImage(png, job);
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(PictureRow(*job->target, static_cast<int>(y))),
                   nullptr);
      FinishPictureRow(*job->target, static_cast<int>(y));
      job->rows_handed_over = y + 1;
    }
  }
  // Whatever follows the pixel data (more chunks, IEND) is left unread.
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct PngWriteJob {
  FILE* file;
  uint32_t width;
  uint32_t height;
  png_bytep* rows;
};

void OnPngWriteError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

bool RunPngEncoder(PngWriteJob* job) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngWriteError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, job->file);
  png_set_IHDR(png, info, job->width, job->height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, job->rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool IsPngData(const std::vector<uint8_t>& data) {
  return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

bool DecodePng(const std::vector<uint8_t>& data, PictureTarget& target, std::string& reason) {
  PngReadJob job{};
  job.data = data.data();
  job.size = data.size();
  job.target = &target;
  std::snprintf(job.error, sizeof job.error, "damaged PNG");
  const bool ok = RunPngDecoder(&job);
  if (ok) {
    HandOverRemainingRows(job);
  } else {
    reason = std::string("PNG: ") + job.error;
  }
  std::free(job.interlaced);
  std::free(job.rows);
  return ok;
}

int ProbeWritePngTo(FILE* file, const uint32_t* argb, int width, int height) {
  if (!file || !argb || width <= 0 || height <= 0) return -1;
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgba[i * 4 + 0] = static_cast<unsigned char>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(argb[i]);
    rgba[i * 4 + 3] = static_cast<unsigned char>(argb[i] >> 24);
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
  PngWriteJob job{file, static_cast<uint32_t>(width), static_cast<uint32_t>(height), rows.data()};
  return RunPngEncoder(&job) ? 0 : -1;
}

int ProbeWritePng(const char* path, const uint32_t* argb, int width, int height) {
  if (!path) return -1;
  FILE* file = std::fopen(path, "wb");
  if (!file) return -1;
  const bool ok = ProbeWritePngTo(file, argb, width, height) == 0;
  return std::fclose(file) == 0 && ok ? 0 : -1;
}
