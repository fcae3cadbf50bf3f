/*
 * Writes a canvas as a PNG only after the catalogue accepts its path and size. libpng is set up,
 * the canvas is turned into 8-bit RGBA rows, and the file is closed through CloseOutput so that
 * write errors are reported.
 */
#include "png_writer.h"

#include <png.h>

#include <vector>

#include "output_file.h"

namespace assetgen {

bool WritePng(std::string_view path, const Image& image) {
  if (!CheckPictureSize(path, image.width, image.height)) return false;
  FILE* file = OpenOutput(path);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    ReportFailure(path, "libpng could not start");
    return false;
  }
  std::vector<uint8_t> bytes = ToRgba8(image);
  std::vector<png_bytep> rows(image.height);
  // Each row points width * 4 bytes further into one buffer; on a 460-wide card, row 2 starts at
  // byte 3680. The buffer must outlive png_write_image.
  for (int y = 0; y < image.height; ++y) rows[y] = &bytes[static_cast<size_t>(y) * image.width * 4];
  // libpng jumps back here on an error in the calls below; the handler frees its structures and
  // closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    ReportFailure(path, "libpng failed");
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A fixed, moderate compression keeps the output identical between runs and fast.
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return CloseOutput(file, path);
}

}  // namespace assetgen
