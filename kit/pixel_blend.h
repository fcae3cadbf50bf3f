// How one texel is painted over one back buffer pixel: the plain per-channel
// blend, and the fast forms the renderer uses, which must round exactly as the
// plain one does. Here rather than in the renderer so that tests can run every
// value through both without painting whole frames.
#pragma once

#include <cstdint>

// The plain form of a pixel write, kept as the reference that the fast forms
// below must match bit for bit. The back buffer stays opaque: every write keeps
// alpha 0xFF.
inline void PutPixel(uint32_t& dst, uint32_t src, uint32_t alpha) {
  if (alpha == 0) return;
  if (alpha >= 255) {
    dst = src | 0xFF000000u;
    return;
  }
  const uint32_t keep = 255 - alpha;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF;
    const uint32_t d = (dst >> shift) & 0xFF;
    out |= ((s * alpha + d * keep + 127) / 255) << shift;
  }
  dst = out;
}

// A texel's weight: its own alpha when the draw honours it, times the opacity.
inline uint32_t PixelAlpha(uint32_t texel, int use_alpha, uint32_t opacity) {
  const uint32_t own = use_alpha ? (texel >> 24) : 255;
  return (own * opacity + 127) / 255;
}

// One row painted the plain way, a pixel at a time.
inline void PaintRowPlain(uint32_t* out, const uint32_t* in, int64_t count, int use_alpha,
                          uint32_t opacity) {
  for (int64_t i = 0; i < count; ++i)
    PutPixel(out[i], in[i], PixelAlpha(in[i], use_alpha, opacity));
}

// ---- Fast forms ---------------------------------------------------------------
// Every value a blend divides is at most 255 * 255 + 127 = 65152, and for all
// x below 65535 this equals x / 255 exactly.
inline uint32_t Div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// The same rounding as PutPixel's blend for 0 < alpha < 255, with red and blue
// side by side in one word: each 16-bit lane stays below 65536, so no lane
// carries into the next.
inline uint32_t BlendTexel(uint32_t dst, uint32_t src, uint32_t alpha, uint32_t keep) {
  uint32_t rb = (src & 0x00FF00FFu) * alpha + (dst & 0x00FF00FFu) * keep + 0x007F007Fu;
  rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  const uint32_t g = Div255(((src >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * keep + 127);
  return 0xFF000000u | rb | (g << 8);
}

// A texel with its own transparency, scaled by the draw's opacity.
inline void PaintOwnAlpha(uint32_t& dst, uint32_t texel, uint32_t opacity) {
  const uint32_t own = texel >> 24;
  if (own == 0) return;
  const uint32_t alpha = opacity == 255 ? own : Div255(own * opacity + 127);
  if (alpha == 0) return;
  if (alpha == 255) {
    dst = texel | 0xFF000000u;
    return;
  }
  dst = BlendTexel(dst, texel, alpha, 255 - alpha);
}

// One texel as PutPixel(dst, texel, PixelAlpha(texel, use_alpha, opacity)) paints it.
inline void PaintTexel(uint32_t& dst, uint32_t texel, int use_alpha, uint32_t opacity) {
  if (use_alpha) {
    PaintOwnAlpha(dst, texel, opacity);
  } else if (opacity == 255) {
    dst = texel | 0xFF000000u;
  } else {
    dst = BlendTexel(dst, texel, opacity, 255 - opacity);
  }
}

// One row as PaintRowPlain paints it; the choice of path is made once per row.
inline void PaintRow(uint32_t* out, const uint32_t* in, int64_t count, int use_alpha,
                     uint32_t opacity) {
  if (use_alpha) {
    for (int64_t i = 0; i < count; ++i) PaintOwnAlpha(out[i], in[i], opacity);
  } else if (opacity == 255) {
    for (int64_t i = 0; i < count; ++i) out[i] = in[i] | 0xFF000000u;
  } else {
    const uint32_t keep = 255 - opacity;
    for (int64_t i = 0; i < count; ++i) out[i] = BlendTexel(out[i], in[i], opacity, keep);
  }
}
