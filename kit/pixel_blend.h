// How one texel is painted over one back buffer pixel: the plain per-channel
// blend, and the fast forms the renderer uses, which must round exactly as the
// plain one does. Here rather than in the renderer so that tests can run every
// value through both without painting whole frames.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// ---- Four texels at a time --------------------------------------------------
// SSE2, which every x86-64 processor has, runs the same sums as the forms above
// with a 16-bit lane per channel; elsewhere the forms above do all the work.

// Div255 in each 16-bit lane; no value it is given reaches 65152.
inline __m128i Div255Lanes(__m128i x) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Four texels over four pixels, each with its blend weight in `alpha` (a lane per
// channel, pixels 0-1 in `alpha_lo`, 2-3 in `alpha_hi`), rounded as BlendTexel
// rounds. A pixel whose weight is 0 is left exactly as it was.
inline __m128i BlendFour(__m128i dst, __m128i src, __m128i alpha_lo, __m128i alpha_hi) {
  const __m128i zero = _mm_setzero_si128();
  const auto blend_half = [](__m128i s, __m128i d, __m128i a) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep));
    return Div255Lanes(_mm_add_epi16(sum, _mm_set1_epi16(127)));
  };
  const __m128i lo =
      blend_half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), alpha_lo);
  const __m128i hi =
      blend_half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), alpha_hi);
  const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(-0x1000000));
  const __m128i untouched =
      _mm_packs_epi16(_mm_cmpeq_epi16(alpha_lo, zero), _mm_cmpeq_epi16(alpha_hi, zero));
  return _mm_or_si128(_mm_and_si128(untouched, dst), _mm_andnot_si128(untouched, blended));
}

// Each pixel's own alpha copied to its four lanes, scaled by the opacity.
inline __m128i OwnWeights(__m128i texels16, __m128i opacity16, bool scaled) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texels16, 0xFF), 0xFF);
  if (!scaled) return a;
  return Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(a, opacity16), _mm_set1_epi16(127)));
}

// PaintRow's own-alpha path four texels at a time; returns how many it painted.
// Runs of clear or solid texels, common in sprites, skip the arithmetic.
inline int64_t PaintOwnAlphaFours(uint32_t* out, const uint32_t* in, int64_t count,
                                  uint32_t opacity) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha_bits = _mm_set1_epi32(-0x1000000);
  const __m128i opacity16 = _mm_set1_epi16(static_cast<short>(opacity));
  const bool scaled = opacity != 255;
  int64_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i own = _mm_and_si128(src, alpha_bits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(own, zero)) == 0xFFFF) continue;
    __m128i* dst_at = reinterpret_cast<__m128i*>(out + i);
    if (!scaled && _mm_movemask_epi8(_mm_cmpeq_epi32(own, alpha_bits)) == 0xFFFF) {
      _mm_storeu_si128(dst_at, src);
      continue;
    }
    const __m128i dst = _mm_loadu_si128(dst_at);
    const __m128i a_lo = OwnWeights(_mm_unpacklo_epi8(src, zero), opacity16, scaled);
    const __m128i a_hi = OwnWeights(_mm_unpackhi_epi8(src, zero), opacity16, scaled);
    _mm_storeu_si128(dst_at, BlendFour(dst, src, a_lo, a_hi));
  }
  return i;
}

// PaintRow's whole-draw opacity path four texels at a time.
inline int64_t PaintOpacityFours(uint32_t* out, const uint32_t* in, int64_t count,
                                 uint32_t opacity) {
  const __m128i weight = _mm_set1_epi16(static_cast<short>(opacity));
  int64_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i* dst_at = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(dst_at, BlendFour(_mm_loadu_si128(dst_at), src, weight, weight));
  }
  return i;
}

// Texels drawn whole, their alpha made full, four at a time.
inline int64_t CopyOpaqueFours(uint32_t* out, const uint32_t* in, int64_t count) {
  const __m128i alpha_bits = _mm_set1_epi32(-0x1000000);
  int64_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(src, alpha_bits));
  }
  return i;
}

// One colour four pixels at a time.
inline int64_t FillFours(uint32_t* out, int64_t count, uint32_t colour) {
  const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
  int64_t i = 0;
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
  return i;
}
#else
inline int64_t PaintOwnAlphaFours(uint32_t*, const uint32_t*, int64_t, uint32_t) {
  return 0;
}
inline int64_t PaintOpacityFours(uint32_t*, const uint32_t*, int64_t, uint32_t) {
  return 0;
}
inline int64_t CopyOpaqueFours(uint32_t*, const uint32_t*, int64_t) {
  return 0;
}
inline int64_t FillFours(uint32_t*, int64_t, uint32_t) {
  return 0;
}
#endif

// One colour over a run of pixels (the clear of the back buffer), four at a time
// where it can: left to itself the compiler fills one pixel at a time.
inline void FillPixels(uint32_t* out, int64_t count, uint32_t colour) {
  for (int64_t i = FillFours(out, count, colour); i < count; ++i) out[i] = colour;
}

// One row as PaintRowPlain paints it; the choice of path is made once per row.
inline void PaintRow(uint32_t* out, const uint32_t* in, int64_t count, int use_alpha,
                     uint32_t opacity) {
  if (use_alpha) {
    for (int64_t i = PaintOwnAlphaFours(out, in, count, opacity); i < count; ++i)
      PaintOwnAlpha(out[i], in[i], opacity);
  } else if (opacity == 255) {
    for (int64_t i = CopyOpaqueFours(out, in, count); i < count; ++i) out[i] = in[i] | 0xFF000000u;
  } else {
    const uint32_t keep = 255 - opacity;
    for (int64_t i = PaintOpacityFours(out, in, count, opacity); i < count; ++i)
      out[i] = BlendTexel(out[i], in[i], opacity, keep);
  }
}
