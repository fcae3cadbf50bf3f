// JPEG reading (baseline, progressive, greyscale) into 0xAARRGGBB. libjpeg's fatal
// errors come back here by longjmp; the decoder keeps only plain locals.
#include <cstdio>
// clang-format off: jpeglib.h needs stdio first
#include <jpeglib.h>
// clang-format on
#include <bit>
#include <csetjmp>

#include "kit/kit_internal.h"

namespace {

static_assert(std::endian::native == std::endian::little,
              "libjpeg writes bytes B, G, R, A, which is 0xAARRGGBB only in a little-endian "
              "word");

struct JpegErrorManager {
  jpeg_error_mgr base;
  jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
  char warning[JMSG_LENGTH_MAX];  // the first fault libjpeg worked around
};

void OnJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  longjmp(errors->escape, 1);
}

// A cut or corrupt scan is survivable (libjpeg fills the rest with grey), but the
// player's log should say which picture it was. Level 0 and up are trace notes.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  if (level < 0 && errors->warning[0] == '\0') {
    (*cinfo->err->format_message)(cinfo, errors->warning);
  }
}

// Each scan of a progressive picture goes over the whole picture again. libjpeg's
// own encoder writes 10 (6 for greyscale) and the most thorough optimisers a few
// dozen, but nothing stops a file from holding empty scan headers of 10 bytes
// each, one after another: a file at the size cap would keep the decoder busy for
// most of an hour. Past this many scans the picture is refused.
constexpr int kMostScans = 1000;

struct JpegProgress {
  jpeg_progress_mgr base;
  JpegErrorManager* errors;
};

// libjpeg calls this between steps of its work; the way out is the error path's.
void OnJpegProgress(j_common_ptr cinfo) {
  auto* progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMostScans) {
    std::snprintf(progress->errors->message, sizeof progress->errors->message, "more than %d scans",
                  kMostScans);
    longjmp(progress->errors->escape, 1);
  }
}

struct JpegJob {
  const uint8_t* data;
  size_t size;
  JpegErrorManager errors;
  JpegProgress progress;
  PictureTarget* target;
};

bool RunJpegDecoder(JpegJob* job) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&job->errors.base);
  job->errors.base.error_exit = OnJpegError;
  job->errors.base.emit_message = OnJpegMessage;
  jpeg_create_decompress(&cinfo);
  job->progress.base.progress_monitor = OnJpegProgress;
  job->progress.errors = &job->errors;
  cinfo.progress = &job->progress.base;
  if (setjmp(job->errors.escape)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(&cinfo, TRUE);
  // Checked before jpeg_start_decompress, which is where libjpeg claims its buffers.
  if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
    std::snprintf(job->errors.message, sizeof job->errors.message,
                  "%u x %u pixels is larger than a picture may be",
                  static_cast<unsigned>(cinfo.image_width),
                  static_cast<unsigned>(cinfo.image_height));
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_BGRA;  // greyscale pictures are widened to colour too
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) {
    std::snprintf(job->errors.message, sizeof job->errors.message, "unsupported colour layout");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  StartPicture(*job->target, static_cast<int>(cinfo.output_width),
               static_cast<int>(cinfo.output_height));
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = reinterpret_cast<JSAMPROW>(PictureRow(*job->target, y));
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
      std::snprintf(job->errors.message, sizeof job->errors.message, "scan stopped early");
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
    FinishPictureRow(*job->target, y);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool IsJpegData(const std::vector<uint8_t>& data) {
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const std::vector<uint8_t>& data, PictureTarget& target, std::string& reason,
                std::string& warning) {
  JpegJob job{};
  job.data = data.data();
  job.size = data.size();
  job.target = &target;
  const bool ok = RunJpegDecoder(&job);
  if (!ok) {
    reason = std::string("JPEG: ") + (job.errors.message[0] ? job.errors.message : "damaged");
  } else if (job.errors.warning[0]) {
    warning = std::string("JPEG: ") + job.errors.warning + " (loaded all the same)";
  }
  return ok;
}
