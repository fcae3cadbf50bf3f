// Picture loading: every PNG colour type and JPEG kind into the right pixels,
// sheets cut cell by cell, damaged, oversized or missing files refused with one log
// line, and a cut JPEG loaded with one.
#include <sys/resource.h>
#include <zlib.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "kit_test_util.h"
#include "support/allocation_count.h"

namespace {

std::vector<uint32_t> PixelsOf(int handle) {
  int width = 0, height = 0;
  EXPECT_EQ(GetImageSize(handle, &width, &height), 0);
  // Draw the picture opaque onto the cleared buffer and read it back.
  ClearScreen();
  SetBlendMode(kBlendNone, 0);
  EXPECT_EQ(DrawImageAt(0, 0, handle, 0), 0);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(ProbeBackBuffer()[y * kScreenWidth + x]);
  }
  return pixels;
}

// The picture's alpha is seen by drawing it with transparency over white.
uint32_t AlphaOverWhite(uint32_t argb) {
  const uint32_t a = argb >> 24;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t c = (argb >> shift) & 0xFF;
    out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

struct PngCase {
  const char* name;
  PngRecipe recipe;
  std::vector<uint32_t> expected;  // 0xAARRGGBB
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PngCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<PngCase> PngCases() {
  std::vector<PngCase> cases;
  {
    PngRecipe recipe;
    recipe.width = 3;
    recipe.color_type = PNG_COLOR_TYPE_PALETTE;
    recipe.bit_depth = 4;
    recipe.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    recipe.trns = {0, 128};  // the third entry stays opaque
    recipe.rows = {0x01, 0x20};
    cases.push_back({"palette_4bit_trns", recipe, {0x00FF0000, 0x8000FF00, 0xFF0000FF}});
  }
  {
    PngRecipe recipe;
    recipe.width = 3;
    recipe.color_type = PNG_COLOR_TYPE_GRAY;
    recipe.bit_depth = 16;
    recipe.rows = {0x12, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    cases.push_back({"grey_16bit", recipe, {0xFF121212, 0xFFFFFFFF, 0xFF000000}});
  }
  {
    PngRecipe recipe;
    recipe.width = 2;
    recipe.color_type = PNG_COLOR_TYPE_GRAY;
    recipe.bit_depth = 1;
    recipe.rows = {0x80};
    cases.push_back({"grey_1bit", recipe, {0xFFFFFFFF, 0xFF000000}});
  }
  {
    PngRecipe recipe;
    recipe.width = 2;
    recipe.color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    recipe.rows = {0x40, 0x80, 0xC0, 0xFF};
    cases.push_back({"grey_alpha", recipe, {0x80404040, 0xFFC0C0C0}});
  }
  {
    PngRecipe recipe;
    recipe.color_type = PNG_COLOR_TYPE_RGB;
    recipe.rows = {1, 2, 3};
    cases.push_back({"rgb_8bit", recipe, {0xFF010203}});
  }
  {
    PngRecipe recipe;
    recipe.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    recipe.bit_depth = 16;
    recipe.rows = {0x11, 0, 0x22, 0, 0x33, 0, 0x44, 0};
    cases.push_back({"rgba_16bit", recipe, {0x44112233}});
  }
  {
    // Interlaced: every pixel different, so a pass put in the wrong place shows.
    PngRecipe recipe;
    recipe.width = 9;
    recipe.height = 9;
    recipe.interlaced = true;
    std::vector<uint32_t> expected;
    for (int i = 0; i < 81; ++i) {
      const unsigned char r = static_cast<unsigned char>(i),
                          g = static_cast<unsigned char>(255 - i),
                          b = static_cast<unsigned char>(i * 3),
                          a = static_cast<unsigned char>(i % 2 ? 255 : 200);
      recipe.rows.insert(recipe.rows.end(), {r, g, b, a});
      expected.push_back((uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
    }
    cases.push_back({"rgba_interlaced", recipe, expected});
  }
  return cases;
}

class KitPngTest : public KitTest, public ::testing::WithParamInterface<PngCase> {};

TEST_P(KitPngTest, DecodesToTheRightArgb) {
  const PngCase& c = GetParam();
  WritePng("picture.png", c.recipe);
  const int handle = LoadImageFile("picture.png");
  ASSERT_GT(handle, 0);
  int width = 0, height = 0;
  ASSERT_EQ(GetImageSize(handle, &width, &height), 0);
  EXPECT_EQ(width, c.recipe.width);
  EXPECT_EQ(height, c.recipe.height);

  // Opaque draw shows the colour; a draw with transparency over white shows the alpha.
  const std::vector<uint32_t> opaque = PixelsOf(handle);
  ASSERT_EQ(opaque.size(), c.expected.size());
  for (size_t i = 0; i < opaque.size(); ++i) {
    EXPECT_EQ(opaque[i], c.expected[i] | 0xFF000000u) << "pixel " << i;
  }
  // As a sheet of one cell its rows pass through the sheet's row and come out the same.
  int cell = 0;
  ASSERT_EQ(LoadImageSheet("picture.png", 1, 1, 1, width, height, &cell), 0);
  EXPECT_EQ(PixelsOf(cell), opaque);
  WriteArgbPng("white.png", 1, 1, {0xFFFFFFFF});
  const int white = LoadImageFile("white.png");
  for (size_t i = 0; i < c.expected.size(); ++i) {
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    DrawImageAt(300 + x, 300 + y, white, 0);
  }
  DrawImageAt(300, 300, handle, 1);
  for (size_t i = 0; i < c.expected.size(); ++i) {
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    EXPECT_EQ(ProbeBackBuffer()[(300 + y) * kScreenWidth + 300 + x], AlphaOverWhite(c.expected[i]))
        << "pixel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, KitPngTest, ::testing::ValuesIn(PngCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct JpegCase {
  const char* name;
  int components;
  bool progressive;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const JpegCase& c, std::ostream* os) {
  *os << c.name;
}

class KitJpegTest : public KitTest, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(KitJpegTest, DecodesBothHalves) {
  const JpegCase& c = GetParam();
  // 16 x 32: a top half and a bottom half of one colour each, whole 16 x 16 blocks
  // so that chroma subsampling blurs nothing inside them.
  const unsigned char top[3] = {200, 100, 50}, bottom[3] = {20, 60, 220};
  std::vector<unsigned char> samples;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 16; ++x) {
      const unsigned char* colour = y < 16 ? top : bottom;
      if (c.components == 1) {
        samples.push_back(colour[0]);
      } else {
        samples.insert(samples.end(), colour, colour + 3);
      }
    }
  }
  WriteJpeg("picture.jpg", 16, 32, c.components, samples, c.progressive);
  const int handle = LoadImageFile("picture.jpg");
  ASSERT_GT(handle, 0);
  const std::vector<uint32_t> pixels = PixelsOf(handle);
  ASSERT_EQ(pixels.size(), 16u * 32u);
  for (const auto& [y, colour] : {std::pair{7, top}, std::pair{24, bottom}}) {
    const uint32_t pixel = pixels[y * 16 + 8];
    for (int channel = 0; channel < 3; ++channel) {
      const int expected = c.components == 1 ? colour[0] : colour[channel];
      const int got = static_cast<int>((pixel >> (16 - 8 * channel)) & 0xFF);
      EXPECT_NEAR(got, expected, 4) << "row " << y << " channel " << channel;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KitJpegTest,
                         ::testing::Values(JpegCase{"baseline", 3, false},
                                           JpegCase{"progressive", 3, true},
                                           JpegCase{"greyscale", 1, false},
                                           JpegCase{"greyscale_progressive", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 5 x 9 sheet of 10 x 10 cells, each cell filled with its own number as colour.
void WriteNumberedSheet(const std::string& path, int columns, int rows, int width, int height) {
  std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cell = (y / 10) * columns + x / 10;
      argb[y * width + x] = 0xFF000000u | static_cast<uint32_t>(cell + 1);
    }
  }
  (void)rows;
  WriteArgbPng(path, width, height, argb);
}

TEST_F(KitTest, SheetMakesNoMoreCellsThanItsGridAndKeepsTheRest) {
  WriteNumberedSheet("sheet.png", 5, 9, 50, 90);
  int handles[50];
  std::fill(std::begin(handles), std::end(handles), 777);
  ASSERT_EQ(LoadImageSheet("sheet.png", 50, 5, 9, 10, 10, handles), 0);
  for (int n = 0; n < 45; ++n) {
    ASSERT_GT(handles[n], 0) << n;
    EXPECT_EQ(ProbeImageCell(handles[n]), n);
    EXPECT_EQ(ProbeImagePath(handles[n]), "sheet.png");
    for (int m = 0; m < n; ++m) EXPECT_NE(handles[m], handles[n]);
    // Cell n at x = (n mod 5) * 10, y = (n div 5) * 10: the colour tells which.
    const std::vector<uint32_t> pixels = PixelsOf(handles[n]);
    EXPECT_EQ(pixels.front(), 0xFF000000u | static_cast<uint32_t>(n + 1)) << n;
    EXPECT_EQ(pixels.back(), 0xFF000000u | static_cast<uint32_t>(n + 1)) << n;
  }
  for (int n = 45; n < 50; ++n) EXPECT_EQ(handles[n], 777) << n;
}

TEST_F(KitTest, SheetCellsPastThePictureAreTransparent) {
  // 25 pixels wide for three 10-pixel columns: cell 2 has only 5 real columns.
  WriteNumberedSheet("short.png", 3, 1, 25, 10);
  int handles[3] = {};
  ASSERT_EQ(LoadImageSheet("short.png", 3, 3, 1, 10, 10, handles), 0);
  ClearScreen();
  DrawImageAt(0, 0, handles[2], 1);
  EXPECT_EQ(ProbeBackBuffer()[4], 0xFF000003u);
  EXPECT_EQ(ProbeBackBuffer()[5], 0xFF000000u);  // transparent: the black stays
  EXPECT_EQ(ProbeBackBuffer()[9 * kScreenWidth + 9], 0xFF000000u);

  // 15 pixels high for two 10-pixel rows: the cells of the second have 5 real rows,
  // and the last cell has neither its right half nor its bottom half.
  WriteNumberedSheet("low.png", 2, 2, 15, 15);
  int low[4] = {};
  ASSERT_EQ(LoadImageSheet("low.png", 4, 2, 2, 10, 10, low), 0);
  for (int n : {2, 3}) {
    ClearScreen();
    DrawImageAt(0, 0, low[n], 1);
    EXPECT_EQ(ProbeBackBuffer()[4 * kScreenWidth], 0xFF000000u | static_cast<uint32_t>(n + 1));
    for (int y = 5; y < 10; ++y) EXPECT_EQ(ProbeBackBuffer()[y * kScreenWidth], 0xFF000000u) << n;
  }
  EXPECT_EQ(ProbeBackBuffer()[4 * kScreenWidth + 5], 0xFF000000u);
}

TEST_F(KitTest, PathsInJapaneseFoldersOpen) {
  std::filesystem::create_directory("画像");
  WriteArgbPng("画像/ball.png", 2, 2, {0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233});
  const int handle = LoadImageFile("画像/ball.png");
  EXPECT_GT(handle, 0);
  EXPECT_EQ(ProbeImagePath(handle), "画像/ball.png");
}

enum class Place { kFile, kMissing, kFolder };

struct BadFile {
  const char* name;
  std::vector<unsigned char> bytes;  // only for a file
  Place place = Place::kFile;
  // When set, the log line says one of these, in any case.
  std::vector<std::string> says = {};
};

std::vector<unsigned char> ValidPngBytes() {
  std::vector<uint32_t> argb(64 * 64, 0xFF336699);
  EXPECT_EQ(ProbeWritePng("valid.png", argb.data(), 64, 64), 0);
  return ReadBytes("valid.png");
}

std::vector<unsigned char> ValidJpegBytes() {
  WriteJpeg("valid.jpg", 8, 8, 3, std::vector<unsigned char>(8 * 8 * 3, 90), false);
  return ReadBytes("valid.jpg");
}

// The whole valid PNG, its IHDR claiming another size with a valid CRC: libpng
// reaches the pixel data, so a decoder that sizes its buffers first would claim
// width x height x 4 bytes before finding the data short.
std::vector<unsigned char> PngDeclaring(std::vector<unsigned char> png, uint32_t width,
                                        uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  return png;
}

// The valid JPEG with its frame header claiming another size: a few hundred bytes that
// libjpeg would otherwise decode, all grey, at that size.
std::vector<unsigned char> JpegDeclaring(std::vector<unsigned char> jpeg, uint16_t width,
                                         uint16_t height) {
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<unsigned char>(height >> 8), jpeg[i + 6] = height & 0xFF;
      jpeg[i + 7] = static_cast<unsigned char>(width >> 8), jpeg[i + 8] = width & 0xFF;
      return jpeg;
    }
  }
  ADD_FAILURE() << "no baseline frame header";
  return jpeg;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool SaysOneOf(const std::string& text, const std::vector<std::string>& phrases) {
  for (const std::string& phrase : phrases) {
    if (Lowered(text).find(Lowered(phrase)) != std::string::npos) return true;
  }
  return false;
}

const std::vector<std::string> kTooLarge = {"larger than a picture may be"};

TEST_F(KitTest, DamagedOrMissingPicturesFailWithOneLogLine) {
  std::vector<unsigned char> valid = ValidPngBytes();
  std::vector<unsigned char> cut(valid.begin(), valid.begin() + valid.size() / 2);
  std::vector<unsigned char> bad_crc = valid;
  bad_crc[valid.size() / 2] ^= 0xFF;
  // Only the CRC of the pixel data's chunk damaged: libpng reads it after the last row.
  std::vector<unsigned char> bad_pixel_crc = valid;
  bad_pixel_crc[valid.size() - 13] ^= 0xFF;  // IEND's 12 bytes come after it
  // An IHDR claiming a picture of 100000 x 100000 pixels.
  std::vector<unsigned char> huge(valid.begin(), valid.begin() + 33);
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
  huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
  const uLong crc = crc32(0, huge.data() + 12, 17);  // a valid chunk, so the size is what fails
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  const std::vector<unsigned char> valid_jpeg = ValidJpegBytes();
  const std::vector<BadFile> cases = {
      {"missing.png", {}, Place::kMissing},
      {"empty.png", {}},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}},
      {"cut.png", cut},
      {"bad_crc.png", bad_crc},
      {"bad_pixel_crc.png", bad_pixel_crc},
      {"huge.png", huge},
      {"8000x8000.png", PngDeclaring(valid, 8000, 8000), Place::kFile, kTooLarge},
      {"header_only.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}},
      {"8000x8000.jpg", JpegDeclaring(valid_jpeg, 8000, 8000), Place::kFile, kTooLarge},
      // The file reader tells a folder from a file, and the line says which it was.
      {"folder.png", {}, Place::kFolder, {"folder", "is a directory"}},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.place == Place::kFile) WriteBytes(c.name, c.bytes);
    if (c.place == Place::kFolder) std::filesystem::create_directory(c.name);
    const size_t lines_before = ReadLogLines().size();
    EXPECT_EQ(LoadImageFile(c.name), -1);
    const std::vector<std::string> lines = ReadLogLines();
    ASSERT_EQ(lines.size(), lines_before + 1);
    EXPECT_EQ(lines.back().rfind(std::string(c.name) + ": ", 0), 0u) << lines.back();
    if (!c.says.empty()) {
      const std::string reason = lines.back().substr(std::string(c.name).size() + 2);
      EXPECT_TRUE(SaysOneOf(reason, c.says)) << lines.back();
    }

    int handles[4] = {5, 6, 7, 8};
    EXPECT_EQ(LoadImageSheet(c.name, 4, 2, 2, 8, 8, handles), -1);
    EXPECT_EQ(handles[0], 5);
    EXPECT_EQ(handles[3], 8);
    EXPECT_EQ(ReadLogLines().size(), lines_before + 2);
  }
}

TEST_F(KitTest, PicturesAboveFourMegapixelsAreRefusedForTheirSize) {
  // The game's largest picture, a 4480 x 240 story strip, is a quarter of the cap.
  // Every file here is cut short after its header, so each fails; only the ones
  // too large may fail for their size.
  const std::vector<unsigned char> valid = ValidPngBytes();
  const struct {
    uint32_t width, height;
    bool too_large;
  } cases[] = {{4480, 240, false}, {2048, 2048, false}, {4096, 1024, false}, {2049, 2048, true},
               {16385, 1, true},   {8000, 8000, true},  {1, 16385, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<unsigned char> declared = PngDeclaring(valid, c.width, c.height);
    WriteBytes("declared.png", std::vector<unsigned char>(declared.begin(), declared.end() - 20));
    EXPECT_EQ(LoadImageFile("declared.png"), -1);
    ASSERT_FALSE(ReadLogLines().empty());
    EXPECT_EQ(SaysOneOf(LastLogLine(), kTooLarge), c.too_large) << LastLogLine();
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// Loads the files that declare 8000 x 8000 pixels with the address space allowed to
// grow by only 64 MB: 0 when both are refused for their size, as they must be before
// anything sized by the header (a 256 MB picture buffer, libjpeg's work buffers) is
// claimed.
int RefuseHugePicturesInLittleMemory() {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t room = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64u << 20);
  const rlimit limit{room, room};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  for (const char* name : {"8000x8000.png", "8000x8000.jpg"}) {
    if (LoadImageFile(name) != -1 || !SaysOneOf(LastLogLine(), kTooLarge)) return 1;
  }
  return 0;
}
#endif

TEST_F(KitTest, HugeDeclaredPicturesClaimNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves its address space up front";
#else
  WriteBytes("8000x8000.png", PngDeclaring(ValidPngBytes(), 8000, 8000));
  WriteBytes("8000x8000.jpg", JpegDeclaring(ValidJpegBytes(), 8000, 8000));
  EXPECT_EXIT(std::exit(RefuseHugePicturesInLittleMemory()), ::testing::ExitedWithCode(0), "");
#endif
}

struct LoadCost {
  int handle;
  size_t largest, total;
};

LoadCost LoadCountingAllocations(const char* path) {
  EXPECT_TRUE(StartCountingAllocations());
  const int handle = LoadImageFile(path);
  const AllocationCount count = StopCountingAllocations();
  return {handle, count.largest, count.total};
}

void AppendBigEndian(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<unsigned char>(value >> shift));
  }
}

std::vector<unsigned char> PngChunk(const char* type, const std::vector<unsigned char>& data) {
  std::vector<unsigned char> chunk;
  AppendBigEndian(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  AppendBigEndian(
      chunk, static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(data.size() + 4))));
  return chunk;
}

// The valid PNG with `chunks` between its IHDR and its pixel data.
std::vector<unsigned char> PngWithChunks(const std::vector<unsigned char>& chunks) {
  std::vector<unsigned char> png = ValidPngBytes();
  png.insert(png.begin() + 33, chunks.begin(), chunks.end());
  return png;
}

// The valid PNG's header, then a chunk that declares 2 GB and holds 300 bytes.
std::vector<unsigned char> PngDeclaringChunkOf2Gb(const char* type) {
  std::vector<unsigned char> png = ValidPngBytes();
  png.resize(33);
  AppendBigEndian(png, 0x7FFFFFFF);
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), {'k', 0, 0, 0});
  png.insert(png.end(), 296, 'x');
  return png;
}

// `count` compressed texts of `bytes` zeros each, a few KB apiece in the file.
std::vector<unsigned char> CompressedTexts(int count, size_t bytes) {
  const std::vector<unsigned char> zeros(bytes, 0);
  std::vector<unsigned char> packed(compressBound(static_cast<uLong>(bytes)));
  uLongf packed_size = static_cast<uLongf>(packed.size());
  EXPECT_EQ(compress2(packed.data(), &packed_size, zeros.data(), static_cast<uLong>(bytes), 9),
            Z_OK);
  std::vector<unsigned char> text = {'k', 0, 0};
  text.insert(text.end(), packed.begin(), packed.begin() + packed_size);
  std::vector<unsigned char> chunks;
  const std::vector<unsigned char> chunk = PngChunk("zTXt", text);
  for (int i = 0; i < count; ++i) chunks.insert(chunks.end(), chunk.begin(), chunk.end());
  return chunks;
}

// Text, palette suggestions and other chunks the game never reads cost it nothing:
// a few hundred bytes once made libpng claim and clear as much memory as a chunk
// declared, and every compressed text was inflated in full.
TEST_F(KitTest, ChunksBesideThePixelsClaimNoMemory) {
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    bool loads;
  } cases[] = {
      {"2gb_text.png", PngDeclaringChunkOf2Gb("tEXt"), false},
      {"2gb_international_text.png", PngDeclaringChunkOf2Gb("iTXt"), false},
      {"2gb_compressed_text.png", PngDeclaringChunkOf2Gb("zTXt"), false},
      {"2gb_palette_suggestion.png", PngDeclaringChunkOf2Gb("sPLT"), false},
      {"many_compressed_texts.png", PngWithChunks(CompressedTexts(40, 6 << 20)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(c.name, c.bytes);
    const LoadCost cost = LoadCountingAllocations(c.name);
    EXPECT_EQ(cost.handle > 0, c.loads);
    // Reading the file and decoding its 64 x 64 pixels need far less than this.
    const size_t bound = 4 * c.bytes.size() + (1u << 20);
    EXPECT_GT(cost.largest, 0u) << "the count sees the load's own reading of the file";
    EXPECT_LE(cost.largest, bound);
    EXPECT_LE(cost.total, bound);
  }
}

uint32_t ReadBigEndian(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Runs `stream` over `input` until it is all taken in, appending what comes out.
void Deflate(z_stream& stream, const std::vector<unsigned char>& input, int flush,
             std::vector<unsigned char>& out) {
  stream.next_in = const_cast<unsigned char*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  unsigned char piece[65536];
  do {
    stream.next_out = piece;
    stream.avail_out = sizeof piece;
    ASSERT_NE(deflate(&stream, flush), Z_STREAM_ERROR);
    out.insert(out.end(), piece, piece + (sizeof piece - stream.avail_out));
  } while (stream.avail_out == 0 || stream.avail_in > 0);
}

// The rows as the PNG's pixel data holds them (filter bytes included), inflated.
std::vector<unsigned char> InflatedPixelData(const std::vector<unsigned char>& png) {
  std::vector<unsigned char> packed;
  for (size_t at = 8; at + 12 <= png.size(); at += 12 + ReadBigEndian(&png[at])) {
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
      packed.insert(packed.end(), png.begin() + at + 8,
                    png.begin() + at + 8 + ReadBigEndian(&png[at]));
    }
  }
  std::vector<unsigned char> rows(1 << 20);
  uLongf size = static_cast<uLongf>(rows.size());
  EXPECT_EQ(uncompress(rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  rows.resize(size);
  return rows;
}

// The PNG with its rows followed, in the same compressed stream, by 64 MB of zeros,
// and the file cut halfway through those: every row is whole, only the excess is cut.
std::vector<unsigned char> PngRunningOnPastItsRows(const std::vector<unsigned char>& png) {
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, 9), Z_OK);
  std::vector<unsigned char> packed;
  Deflate(stream, InflatedPixelData(png), Z_SYNC_FLUSH, packed);
  const size_t rows_end = packed.size();
  const std::vector<unsigned char> zeros(1 << 20, 0);
  for (int i = 0; i < 64; ++i) Deflate(stream, zeros, i < 63 ? Z_NO_FLUSH : Z_FINISH, packed);
  deflateEnd(&stream);
  std::vector<unsigned char> file(png.begin(), png.begin() + 33);  // signature and IHDR
  const std::vector<unsigned char> data = PngChunk("IDAT", packed);
  const size_t cut = 8 + rows_end + (packed.size() - rows_end) / 2;
  file.insert(file.end(), data.begin(), data.begin() + cut);
  return file;
}

// libpng checks the end of the pixel data after the last row and inflated all of
// whatever followed it there (a GB of zeros from a 1 MB file took seconds); the
// reading now stops a little past the last row, and the picture stands whole.
TEST_F(KitTest, PixelDataRunningOnPastTheRowsIsLeftUnread) {
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    PngRecipe recipe;
    recipe.width = recipe.height = 9;
    recipe.interlaced = interlaced;
    for (int i = 0; i < 81 * 4; ++i) recipe.rows.push_back(static_cast<unsigned char>(i * 7 + 1));
    WritePng("picture.png", recipe);
    WriteBytes("runs_on.png", PngRunningOnPastItsRows(ReadBytes("picture.png")));
    const std::vector<uint32_t> expected = PixelsOf(LoadImageFile("picture.png"));

    const int handle = LoadImageFile("runs_on.png");
    ASSERT_GT(handle, 0);
    EXPECT_EQ(PixelsOf(handle), expected);
    // A sheet gets every row too, the last one included.
    int cell = 0;
    ASSERT_EQ(LoadImageSheet("runs_on.png", 1, 1, 1, 9, 9, &cell), 0);
    EXPECT_EQ(PixelsOf(cell), expected);
  }
  EXPECT_TRUE(ReadLogLines().empty());
}

// A JPEG cut within its scans still loads, as libjpeg pads the rest with grey, but
// the log names it with libjpeg's warning; one cut in its header is refused.
TEST_F(KitTest, CutJpegNeverCrashes) {
  std::vector<unsigned char> samples(64 * 64 * 3, 120);
  WriteJpeg("whole.jpg", 64, 64, 3, samples, true);
  const std::vector<unsigned char> whole = ReadBytes("whole.jpg");
  EXPECT_GT(LoadImageFile("whole.jpg"), 0);
  EXPECT_TRUE(ReadLogLines().empty());
  for (size_t length : {size_t{3}, size_t{20}, whole.size() / 3, whole.size() - 2}) {
    SCOPED_TRACE(length);
    WriteBytes("cut.jpg", std::vector<unsigned char>(whole.begin(), whole.begin() + length));
    const size_t lines_before = ReadLogLines().size();
    const int handle = LoadImageFile("cut.jpg");
    const std::vector<std::string> lines = ReadLogLines();
    ASSERT_EQ(lines.size(), lines_before + 1);
    EXPECT_EQ(lines.back().rfind("cut.jpg: JPEG: ", 0), 0u) << lines.back();
    if (length == whole.size() - 2) {
      EXPECT_NE(handle, -1);
    }
    if (handle != -1) {
      EXPECT_TRUE(SaysOneOf(lines.back(), {"premature end"})) << lines.back();
      int width = 0, height = 0;
      EXPECT_EQ(GetImageSize(handle, &width, &height), 0);
      EXPECT_EQ(width, 64);
      EXPECT_EQ(height, 64);
    }
    // Cut into a sheet, it loads or fails alike and logs the same line.
    int handles[2] = {};
    EXPECT_EQ(LoadImageSheet("cut.jpg", 2, 2, 1, 32, 64, handles) == 0, handle != -1);
    EXPECT_EQ(ReadLogLines().size(), lines_before + 2);
    EXPECT_EQ(LastLogLine(), lines.back());
  }
}

// A progressive JPEG with its last scan header repeated, empty, until it has
// `scans` scans: each one had the decoder go over the whole picture again.
std::vector<unsigned char> JpegOfScans(int scans) {
  WriteJpeg("progressive.jpg", 16, 32, 3, std::vector<unsigned char>(16 * 32 * 3, 90), true);
  std::vector<unsigned char> jpeg = ReadBytes("progressive.jpg");
  const unsigned char marker[] = {0xFF, 0xDA};
  const auto last = std::find_end(jpeg.begin(), jpeg.end(), marker, marker + 2);
  const std::vector<unsigned char> header(last, last + 10);  // one component: 10 bytes
  EXPECT_EQ(header[3], 8);
  int written = 0;
  for (auto at = std::search(jpeg.begin(), jpeg.end(), marker, marker + 2); at != jpeg.end();
       at = std::search(at + 2, jpeg.end(), marker, marker + 2)) {
    ++written;  // 0xFF 0xDA is a scan header wherever it stands: data never holds it
  }
  for (; written < scans; ++written) jpeg.insert(jpeg.end() - 2, header.begin(), header.end());
  return jpeg;
}

TEST_F(KitTest, JpegOfMoreThanAThousandScansIsRefused) {
  WriteBytes("1000_scans.jpg", JpegOfScans(1000));
  EXPECT_GT(LoadImageFile("1000_scans.jpg"), 0);
  WriteBytes("1001_scans.jpg", JpegOfScans(1001));
  const size_t lines_before = ReadLogLines().size();
  EXPECT_EQ(LoadImageFile("1001_scans.jpg"), -1);
  const std::vector<std::string> lines = ReadLogLines();
  ASSERT_EQ(lines.size(), lines_before + 1);
  EXPECT_EQ(lines.back(), "1001_scans.jpg: JPEG: more than 1000 scans");
}

}  // namespace
