/*
 * Writes an Image as a JPEG through libjpeg: after the catalogue size check and opening the file,
 * the canvas is flattened over an opaque dark fill, turned into 8-bit RGB and fed to the
 * compressor one scanline at a time before the file is closed and checked.
 */
#include "jpeg_writer.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "output_file.h"

namespace assetgen {

bool WriteJpeg(std::string_view path, const Image& image, int quality) {
  if (!CheckPictureSize(path, image.width, image.height)) return false;
  FILE* file = OpenOutput(path);
  if (!file) return false;
  Image flat(image.width, image.height);
  // JPEG has no alpha, so the picture goes over an opaque fill first; every flat pixel then has
  // alpha 1, and dropping the alpha byte below loses nothing.
  Fill(flat, Hex(0x04050c));
  DrawImage(flat, image, 0, 0);
  std::vector<uint8_t> rgba = ToRgba8(flat);
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];

  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = image.width;
  cinfo.image_height = image.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // next_scanline advances with each accepted row, which ends the loop.
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * image.width * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return CloseOutput(file, path);
}

}  // namespace assetgen
