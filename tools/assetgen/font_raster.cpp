/*
 * Opens the generator's fonts through FreeType and turns character codes into grids of coverage
 * values. OpenFont gives each Font its own FreeType library and face and picks a size: the first
 * bitmap strike for fonts without outlines, or the requested pixel size otherwise. RenderGlyph and
 * HasGlyph look codes up through whatever charmap the face has active, and RenderGlyph converts
 * one-bit or grey bitmaps into floats from 0 to 1. CheckFontsPresent only tests that the files
 * exist.
 */
#include "font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>

namespace assetgen {

struct Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool bitmap = false;
};

// The face is released before the library that created it; either handle may still be null when
// OpenFont failed part-way.
void FontDeleter::operator()(Font* font) const {
  if (font->face) FT_Done_Face(font->face);
  if (font->library) FT_Done_FreeType(font->library);
  delete font;
}

namespace {

// Matches the path by substring and falls back to xfonts-base for any path that matches none of
// the three.
const char* PackageOf(const char* path) {
  std::string p = path;
  if (p.find("ter-") != std::string::npos) return "xfonts-terminus";
  if (p.find("mplus") != std::string::npos) return "xfonts-mplus";
  if (p.find("dejavu") != std::string::npos) return "fonts-dejavu-core";
  return "xfonts-base";
}

}  // namespace

// Every path is checked without stopping at the first missing one, so a single run reports all
// absent files.
bool CheckFontsPresent() {
  bool ok = true;
  for (const char* path : {kDetailFontPath, kKanaFontPath, kSystemFontPath, kDigitFontPath}) {
    if (!std::filesystem::exists(path)) {
      std::fprintf(stderr,
                   "virello-assetgen: font %s is missing; install the Debian package %s "
                   "(apt-get install %s)\n",
                   path, PackageOf(path), PackageOf(path));
      ok = false;
    }
  }
  return ok;
}

// The FontPtr owns the Font from the start, so each early null return still runs the deleter on
// whatever was initialised.
FontPtr OpenFont(const char* path, int pixel_size) {
  FontPtr font(new Font);
  if (FT_Init_FreeType(&font->library) != 0 || FT_New_Face(font->library, path, 0, &font->face)) {
    std::fprintf(stderr, "virello-assetgen: cannot read font %s (Debian package %s)\n", path,
                 PackageOf(path));
    return nullptr;
  }
  FT_Face face = font->face;
  // Fonts without outlines ignore pixel_size and use strike 0.
  font->bitmap = !FT_IS_SCALABLE(face);
  if (font->bitmap) {
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
      std::fprintf(stderr, "virello-assetgen: font %s has no bitmap strike\n", path);
      return nullptr;
    }
    // The JIS-encoded kana font carries no Unicode map; use the map it has.
    if (face->num_charmaps > 0 && !face->charmap) FT_Set_Charmap(face, face->charmaps[0]);
  } else {
    // A width of 0 tells FreeType to take the width from the height.
    FT_Set_Pixel_Sizes(face, 0, pixel_size);
  }
  return font;
}

bool HasGlyph(Font& font, uint32_t code) {
  // Index 0 is FreeType's missing-glyph index.
  return FT_Get_Char_Index(font.face, code) != 0;
}

Glyph RenderGlyph(Font& font, uint32_t code) {
  Glyph glyph;
  FT_UInt index = FT_Get_Char_Index(font.face, code);
  // A missing code or a failed load returns the default Glyph: zero size, zero advance and empty
  // coverage.
  if (index == 0) return glyph;
  FT_Int32 flags = FT_LOAD_RENDER;
  // Bitmap strikes are loaded as one bit per pixel.
  if (font.bitmap) flags |= FT_LOAD_TARGET_MONO;
  if (FT_Load_Glyph(font.face, index, flags) != 0) return glyph;
  FT_GlyphSlot slot = font.face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  glyph.width = static_cast<int>(bm.width);
  glyph.height = static_cast<int>(bm.rows);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  // FreeType gives the advance in 26.6 fixed point, so 576 becomes 9 pixels.
  glyph.advance = slot->advance.x / 64.0f;
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0.0f);
  for (int y = 0; y < glyph.height; ++y) {
    // Rows are pitch bytes apart, which can be more than the width.
    const unsigned char* row = bm.buffer + y * bm.pitch;
    for (int x = 0; x < glyph.width; ++x) {
      float v = 0;
      // Mono rows pack eight pixels per byte, high bit first: x = 10 reads byte 1, bit 7 - 2 = 5.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        v = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 1.0f : 0.0f;
      else
        v = row[x] / 255.0f;
      glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = v;
    }
  }
  return glyph;
}

}  // namespace assetgen
