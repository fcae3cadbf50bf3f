// The heroine in pixel art: the play screen's two sprites, which the story
// pages also show enlarged.
#include "heroine_art.h"

#include <string>
#include <vector>

namespace assetgen {

// Pixel art from rows of palette letters; each letter is a 2 x 2 block.
static Image Pixels(const std::vector<std::string>& rows, int width, int height) {
  // Every letter not listed here, '.' included, maps to a fully transparent colour, which the loop
  // below skips.
  auto color = [](char c) -> Rgba {
    switch (c) {
      case 'k':
        return Hex(0x1c1a2e);
      case 'h':
        return Hex(0x3aa85a);
      case 'H':
        return Hex(0x86e58e);
      case 's':
        return Hex(0xffdcc4);
      case 'S':
        return Hex(0xe9b39a);
      case 'e':
        return Hex(0x2b4a9a);
      case 'E':
        return Hex(0xffffff);
      case 'r':
        return Hex(0xd9607a);
      case 'w':
        return Hex(0xf6f6ff);
      case 'W':
        return Hex(0xbccaf0);
      case 'l':
        return Hex(0x2f8f40);
      case 'L':
        return Hex(0x79d65a);
      case 'f':
        return Hex(0xff8fbf);
      case 'y':
        return Hex(0xffe36e);
      case 'b':
        return Hex(0x7a4a2a);
      case 'g':
        return Hex(0xb8ffd0);
      default:
        return {0, 0, 0, 0};
    }
  };
  // The caller sizes the image; the letter at column x and row y fills pixels 2x to 2x + 1 and 2y
  // to 2y + 1, so a 20-letter row spans 40 pixels.
  Image img(width, height);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      Rgba c = color(rows[y][x]);
      // Transparent letters are skipped rather than written, leaving those pixels as the new Image
      // starts them.
      if (c.a <= 0) continue;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          SetPixel(img, static_cast<int>(x) * 2 + dx, static_cast<int>(y) * 2 + dy, c);
    }
  return img;
}

// The heroine, standing with a glowing seed in her hands (20 x 28 blocks).
Image HeroineStanding() {
  // Twenty letters across and 28 rows down, doubled, give exactly the 40 x 56 passed below.
  return Pixels(
      {
          "......kkkkkk........", "....kkhhHHhhkk......", "...khhHHhhhhhhk.....",
          "..khhHhhhhhhhhhk....", "..khhhhhhhhhhhhhk...", ".khhhkkkkkkkkhhhk...",
          ".khhkssssssssshhk...", ".khhksssssssssshk...", ".khhksEesssEessshk..",
          ".khhkseesssseessshk.", ".khhksSsssssssSshk..", ".khhhksssrrsssskhk..",
          ".khhhhkkssssskkhhk..", ".kLhhkkwwwwwwkkhhk..", "..kLhkwwwwwwwwkhk...",
          "..kLkswwggwwwwskk...", "...kssgggggwwwssk...", "...kkwwggwwwwwwk....",
          "....kwwwwwwWwwwk....", "....kwwwwwwwWwwk....", "...kwwwwwwwwwWwwk...",
          "...kwWwwwwwwwwWwk...", "..kwwwWwwwwwwwwWwk..", "..kkkkkkkkkkkkkkkk..",
          ".....kssk..kssk.....", ".....kssk..kssk.....", "....kbbbk..kbbbk....",
          "....kkkkk..kkkkk....",
      },
      40, 56);
}

// Her second pose: arms up, a flower open in her hair (21 x 31 blocks).
Image HeroineCheering() {
  // Twenty-one letters across and 31 rows down, doubled, give the 42 x 62 passed below.
  return Pixels(
      {
          "......fff............", ".....fyfff...........", "......fffkkkkk.......",
          "....kkkhhHHhhhkk.....", "...khhhHHhhhhhhhk....", "..khhHhhhhhhhhhhhk...",
          "..khhhhhhhhhhhhhhhk..", ".khhhkkkkkkkkkhhhhk..", ".khhkssssssssssshhk..",
          ".khhksssssssssssshk..", ".khhksEesssssEesshk..", ".khhkseessssseesshk..",
          ".khhksSssssssssSshk..", ".khhhksssrrrrsssk hk.", "ks.khhkkssssskkkhhk.s",
          "kssk.kkwwwwwwwkkhk.ss", ".kssk.kwwwwwwwwk..ssk", "..ksskwwwwwwwwwwkssk.",
          "...kssswwwwgwwwsssk..", "....kkwwwwgggwwwkk...", ".....kwwwwwgwwwwk....",
          ".....kwwwwwwwWwwk....", "....kwwwwwwwwwWwwk...", "....kwWwwwwwwwwWwk...",
          "...kwwwWwwwwwwwwWwk..", "...kkkkkkkkkkkkkkkk..", "......kssk..kssk.....",
          "......kssk..kssk.....", "......kssk..kssk.....", ".....kbbbk..kbbbk....",
          ".....kkkkk..kkkkk....",
      },
      42, 62);
}

// Each output pixel copies the source pixel at (x / factor, y / factor) by integer division, so
// with factor 3 output columns 0, 1 and 2 all take source column 0; factor must be at least 1, as
// it is a divisor.
Image ScaleNearest(const Image& src, int factor) {
  Image out(src.width * factor, src.height * factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) SetPixel(out, x, y, GetPixel(src, x / factor, y / factor));
  return out;
}

}  // namespace assetgen
