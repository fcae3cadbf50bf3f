// Loading pictures into handles: whole files and sheets cut into cells. The
// decoders write straight into the pixels the kit keeps; a sheet's rows pass
// through one reused row on their way into the cells.
#include <algorithm>
#include <cstring>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

// No picture file of the game comes near this; anything bigger is refused unread.
constexpr size_t kMaxPictureFileBytes = 64u * 1024 * 1024;

bool DecodePictureFile(const char* path, PictureTarget& target, std::string& reason,
                       std::string& warning) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(path, kMaxPictureFileBytes, data, reason)) return false;
  if (IsPngData(data)) return DecodePng(data, target, reason);
  if (IsJpegData(data)) return DecodeJpeg(data, target, reason, warning);
  reason = "neither PNG nor JPEG";
  return false;
}

int AddPicture(KitPicture&& picture) {
  Kit().pictures.push_back(std::move(picture));
  return static_cast<int>(Kit().pictures.size());
}

// The decoded part of row y goes into the cells of its grid row; the part of a cell
// past the picture's right edge is transparent.
void CutRowIntoCells(PictureTarget& target, int y) {
  const size_t first = static_cast<size_t>(y / target.cell_h) * target.columns;
  const size_t cell_y = static_cast<size_t>(y % target.cell_h);
  for (size_t n = first; n < target.cells.size() && n < first + target.columns; ++n) {
    const int64_t left = static_cast<int64_t>(n - first) * target.cell_w;
    const int64_t covered = std::clamp<int64_t>(target.width - left, 0, target.cell_w);
    uint32_t* out = target.cells[n].pixels.data() + cell_y * target.cell_w;
    if (covered > 0) std::memcpy(out, target.pixels.data() + left, covered * sizeof(uint32_t));
    std::fill(out + covered, out + target.cell_w, 0u);
  }
}

// Rows of cells below the picture's bottom edge are transparent.
void ClearCellsBelowPicture(PictureTarget& target) {
  for (size_t n = 0; n < target.cells.size(); ++n) {
    const int64_t top = static_cast<int64_t>(n / target.columns) * target.cell_h;
    const int64_t covered = std::clamp<int64_t>(target.height - top, 0, target.cell_h);
    PixelBuffer& pixels = target.cells[n].pixels;
    std::fill(pixels.begin() + covered * target.cell_w, pixels.end(), 0u);
  }
}

}  // namespace

bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

void StartPicture(PictureTarget& target, int width, int height) {
  target.width = width;
  target.height = height;
  target.pixels.resize(target.sheet ? static_cast<size_t>(width)
                                    : static_cast<size_t>(width) * height);
}

uint32_t* PictureRow(PictureTarget& target, int y) {
  if (target.sheet) return target.pixels.data();
  return target.pixels.data() + static_cast<size_t>(y) * target.width;
}

void FinishPictureRow(PictureTarget& target, int y) {
  if (target.sheet) CutRowIntoCells(target, y);
}

KitPicture* FindPicture(int handle) {
  auto& pictures = Kit().pictures;
  if (handle <= 0 || static_cast<size_t>(handle) > pictures.size()) return nullptr;
  return &pictures[handle - 1];
}

int LoadImageFile(const char* path) {
  if (!path) return -1;
  PictureTarget target;
  std::string reason, warning;
  if (!DecodePictureFile(path, target, reason, warning)) {
    KitLog(path, reason);
    return -1;
  }
  if (!warning.empty()) KitLog(path, warning);
  KitPicture picture;
  picture.width = target.width;
  picture.height = target.height;
  picture.pixels = std::move(target.pixels);
  picture.path = path;
  return AddPicture(std::move(picture));
}

// A cell that reaches past the picture's edge is filled with transparent pixels
// there, so a sheet a little smaller than its grid still gives every cell.
int LoadImageSheet(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                   int* handles) {
  if (!path) return -1;
  if (!handles || count < 0 || columns <= 0 || rows <= 0 || cell_w <= 0 || cell_h <= 0 ||
      cell_w > kMaxImageSide || cell_h > kMaxImageSide) {
    KitLog(path, "bad sheet geometry");
    return -1;
  }
  const int64_t cells = std::min<int64_t>(count, static_cast<int64_t>(columns) * rows);
  if (cells * cell_w * cell_h > kMaxImagePixels) {
    KitLog(path, "sheet too large");
    return -1;
  }
  PictureTarget target;
  target.sheet = true;
  target.columns = columns;
  target.cell_w = cell_w;
  target.cell_h = cell_h;
  target.cells.resize(static_cast<size_t>(cells));
  for (int n = 0; n < cells; ++n) {
    KitPicture& cell = target.cells[n];
    cell.width = cell_w;
    cell.height = cell_h;
    cell.pixels.resize(static_cast<size_t>(cell_w) * cell_h);
    cell.path = path;
    cell.cell = n;
  }
  std::string reason, warning;
  if (!DecodePictureFile(path, target, reason, warning)) {
    KitLog(path, reason);
    return -1;
  }
  if (!warning.empty()) KitLog(path, warning);
  ClearCellsBelowPicture(target);
  for (int n = 0; n < cells; ++n) handles[n] = AddPicture(std::move(target.cells[n]));
  return 0;
}

int GetImageSize(int handle, int* width, int* height) {
  const KitPicture* picture = FindPicture(handle);
  if (!picture) return -1;
  if (width) *width = picture->width;
  if (height) *height = picture->height;
  return 0;
}
