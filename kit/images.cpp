// Loading pictures into handles: whole files and sheets cut into cells.
#include <algorithm>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

// No picture file of the game comes near this; anything bigger is refused unread.
constexpr size_t kMaxPictureFileBytes = 64u * 1024 * 1024;

bool DecodePictureFile(const char* path, DecodedImage& image, std::string& reason) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(path, kMaxPictureFileBytes, data, reason)) return false;
  if (IsPngData(data)) return DecodePng(data, image, reason);
  if (IsJpegData(data)) return DecodeJpeg(data, image, reason);
  reason = "neither PNG nor JPEG";
  return false;
}

int AddPicture(KitPicture&& picture) {
  Kit().pictures.push_back(std::move(picture));
  return static_cast<int>(Kit().pictures.size());
}

}  // namespace

KitPicture* FindPicture(int handle) {
  auto& pictures = Kit().pictures;
  if (handle <= 0 || static_cast<size_t>(handle) > pictures.size()) return nullptr;
  return &pictures[handle - 1];
}

int LoadImageFile(const char* path) {
  if (!path) return -1;
  DecodedImage image;
  std::string reason;
  if (!DecodePictureFile(path, image, reason)) {
    KitLog(path, reason);
    return -1;
  }
  KitPicture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.pixels = std::move(image.pixels);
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
  DecodedImage image;
  std::string reason;
  if (!DecodePictureFile(path, image, reason)) {
    KitLog(path, reason);
    return -1;
  }
  for (int n = 0; n < cells; ++n) {
    const int64_t left = static_cast<int64_t>(n % columns) * cell_w;
    const int64_t top = static_cast<int64_t>(n / columns) * cell_h;
    KitPicture cell;
    cell.width = cell_w;
    cell.height = cell_h;
    cell.pixels.assign(static_cast<size_t>(cell_w) * cell_h, 0u);
    cell.path = path;
    cell.cell = n;
    for (int y = 0; y < cell_h; ++y) {
      const int64_t sy = top + y;
      if (sy >= image.height) break;
      for (int x = 0; x < cell_w; ++x) {
        const int64_t sx = left + x;
        if (sx >= image.width) break;
        cell.pixels[static_cast<size_t>(y) * cell_w + x] =
            image.pixels[static_cast<size_t>(sy) * image.width + sx];
      }
    }
    handles[n] = AddPicture(std::move(cell));
  }
  return 0;
}

int GetImageSize(int handle, int* width, int* height) {
  const KitPicture* picture = FindPicture(handle);
  if (!picture) return -1;
  if (width) *width = picture->width;
  if (height) *height = picture->height;
  return 0;
}
