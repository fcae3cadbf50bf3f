// Glyphs from the Debian-packaged fonts, through FreeType: native bitmap
// strikes for the small sheets, antialiased outlines for the large ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

// The fonts the generator reads (see NOTICE).
inline constexpr const char* kDetailFontPath = "/usr/share/fonts/X11/misc/ter-u14b_unicode.pcf.gz";
inline constexpr const char* kKanaFontPath = "/usr/share/fonts/X11/misc/mplus_j10r.pcf.gz";
inline constexpr const char* kSystemFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kDigitFontPath = "/usr/share/fonts/X11/misc/6x13B.pcf.gz";

// One rendered glyph: coverage 0..1, `left`/`top` from the pen and baseline
// (top is positive upwards, as FreeType gives it).
struct Glyph {
  int width = 0, height = 0, left = 0, top = 0;
  float advance = 0;
  std::vector<float> coverage;
  float At(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

struct Font;
struct FontDeleter {
  void operator()(Font* font) const;
};
using FontPtr = std::unique_ptr<Font, FontDeleter>;

// Opens a font file at a pixel size (bitmap fonts: their own strike). Returns
// null and prints a message naming the missing Debian package on failure.
FontPtr OpenFont(const char* path, int pixel_size);
// The glyph for a character code in the font's own charmap (Unicode, or JIS
// for the kana font). An empty glyph when the font lacks it.
Glyph RenderGlyph(Font& font, uint32_t code);
bool HasGlyph(Font& font, uint32_t code);

// Whether every font file the generator reads is present; prints what is missing.
bool CheckFontsPresent();

}  // namespace assetgen
