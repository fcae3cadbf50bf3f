// The window icon, drawn here rather than shipped: a ball over a paddle on a night sky.
#include "kit/kit_internal.h"

void DrawKitIcon(uint32_t* pixels) {
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      // Deep blue sky, lighter towards the bottom, with softened corners.
      const uint32_t blue = 0x40 + static_cast<uint32_t>(y) * 3;
      uint32_t colour = 0xFF000000u | (0x10u << 16) | (0x18u << 8) | blue;
      const int cx = x < 3 ? 3 - x : (x > kIconSide - 4 ? x - (kIconSide - 4) : 0);
      const int cy = y < 3 ? 3 - y : (y > kIconSide - 4 ? y - (kIconSide - 4) : 0);
      if (cx * cx + cy * cy > 9) colour = 0;
      // The ball: a warm disc with a highlight.
      const int bx = x - 15, by = y - 12;
      if (bx * bx + by * by <= 36) colour = 0xFFFFC040u;
      if ((bx + 2) * (bx + 2) + (by + 2) * (by + 2) <= 2) colour = 0xFFFFFFE0u;
      // The paddle: a bar near the bottom.
      if (y >= 24 && y <= 26 && x >= 7 && x <= 24) colour = (y == 24) ? 0xFFE0F0FFu : 0xFF80B0E0u;
      pixels[y * kIconSide + x] = colour;
    }
  }
}
