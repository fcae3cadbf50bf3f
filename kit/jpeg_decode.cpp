// JPEG reading (baseline, progressive, greyscale) into 0xAARRGGBB. libjpeg's fatal
// errors come back here by longjmp; the decoder keeps only plain locals.
#include <cstdio>
// clang-format off: jpeglib.h needs stdio first
#include <jpeglib.h>
// clang-format on
#include <csetjmp>
#include <cstdlib>

#include "kit/kit_internal.h"

namespace {

struct JpegErrorManager {
  jpeg_error_mgr base;
  jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  longjmp(errors->escape, 1);
}

// Corrupt-data warnings are survivable; stay quiet rather than spam stderr.
void OnJpegMessage(j_common_ptr, int) {}

struct JpegJob {
  const uint8_t* data;
  size_t size;
  JpegErrorManager errors;
  uint32_t width;
  uint32_t height;
  unsigned char* rgb;  // malloc'd by the decoder, freed by the caller
};

bool RunJpegDecoder(JpegJob* job) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&job->errors.base);
  job->errors.base.error_exit = OnJpegError;
  job->errors.base.emit_message = OnJpegMessage;
  jpeg_create_decompress(&cinfo);
  if (setjmp(job->errors.escape)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width > static_cast<JDIMENSION>(kMaxImageSide) ||
      cinfo.image_height > static_cast<JDIMENSION>(kMaxImageSide) ||
      static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > kMaxImagePixels) {
    std::snprintf(job->errors.message, sizeof job->errors.message, "picture too large");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_RGB;  // greyscale pictures are widened to RGB too
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3) {
    std::snprintf(job->errors.message, sizeof job->errors.message, "unsupported colour layout");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  job->width = cinfo.output_width;
  job->height = cinfo.output_height;
  const size_t stride = static_cast<size_t>(job->width) * 3;
  job->rgb = static_cast<unsigned char*>(std::malloc(stride * job->height));
  if (!job->rgb) {
    std::snprintf(job->errors.message, sizeof job->errors.message, "out of memory");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = job->rgb + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool IsJpegData(const std::vector<uint8_t>& data) {
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const std::vector<uint8_t>& data, DecodedImage& out, std::string& reason) {
  JpegJob job_record{};
  JpegJob* job = &job_record;
  job->data = data.data();
  job->size = data.size();
  const bool ok = RunJpegDecoder(job);
  if (ok) {
    out.width = static_cast<int>(job->width);
    out.height = static_cast<int>(job->height);
    out.pixels.resize(static_cast<size_t>(job->width) * job->height);
    const unsigned char* p = job->rgb;
    for (uint32_t& pixel : out.pixels) {
      pixel = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      p += 3;
    }
  } else {
    reason = std::string("JPEG: ") + (job->errors.message[0] ? job->errors.message : "damaged");
  }
  std::free(job->rgb);
  return ok;
}
