// The stand-in asset set: every file the game loads is generated at its exact
// path, loads through the kit, has its exact sheet geometry, shows its glyphs,
// sounds at 44.1 kHz without clipping with the effects a few dB above the music, and
// comes out byte for byte the same on a second run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "tools/assetgen/catalogue_paths.h"

namespace {

namespace fs = std::filesystem;
using assetgen::AssetKind;
using assetgen::CatalogueEntry;
using assetgen::kCatalogue;

fs::path MakeTempFolder(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return {};
  return fs::path(buffer.data());
}

int RunGenerator(const fs::path& out) {
  std::string command =
      std::string("'") + VIRELLO_ASSETGEN_BIN + "' '" + out.string() + "' > /dev/null";
  return std::system(command.c_str());
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Decoded {
  bool ok = false;
  long rate = 0;
  int64_t frames = 0;
  float peak = 0;
  double loudness = 0;          // K-weighted over the whole file, dB of full scale (LUFS)
  double loudest_moment = -99;  // K-weighted over its loudest 400 ms
};

// Loudness as a listener hears it: a high shelf of +4 dB above about 1.5 kHz and a
// high-pass at 38 Hz (K-weighting, at 44.1 kHz) before the mean square.
struct KWeighting {
  struct Stage {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double Run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  Stage shelf, high;
  KWeighting() {
    const double pi = 3.14159265358979, a = std::pow(10.0, 4.0 / 40);
    double w = 2 * pi * 1500 / 44100, c = std::cos(w),
           root = 2 * std::sqrt(a) * std::sin(w) / std::sqrt(2.0);
    double a0 = (a + 1) - (a - 1) * c + root;
    shelf = {a * ((a + 1) + (a - 1) * c + root) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
             a * ((a + 1) + (a - 1) * c - root) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
             ((a + 1) - (a - 1) * c - root) / a0};
    w = 2 * pi * 38 / 44100, c = std::cos(w), a0 = 1 + std::sin(w);
    high = {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - std::sin(w)) / a0};
  }
  double Square(double x) {
    const double k = high.Run(shelf.Run(x));
    return k * k;
  }
};

double Lufs(double mean_square) {
  return -0.691 + 10 * std::log10(mean_square + 1e-20);
}

Decoded DecodeOgg(const fs::path& path) {
  Decoded d;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return d;
  vorbis_info* info = ov_info(&file, -1);
  d.rate = info ? info->rate : 0;
  int section = 0;
  KWeighting weighting;
  std::vector<double> squares;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&file);
      return d;
    }
    if (n == 0) break;
    const int channels = ov_info(&file, -1)->channels;
    for (int c = 0; c < channels; ++c)
      for (long i = 0; i < n; ++i) d.peak = std::max(d.peak, std::fabs(pcm[c][i]));
    for (long i = 0; i < n; ++i) {
      double mono = 0;
      for (int c = 0; c < channels; ++c) mono += pcm[c][i] / channels;
      squares.push_back(weighting.Square(mono));
    }
    d.frames += n;
  }
  ov_clear(&file);
  const size_t window = 44100 * 4 / 10;
  double sum = 0, total = 0;
  for (size_t i = 0; i < squares.size(); ++i) {
    sum += squares[i];
    total += squares[i];
    if (i >= window) sum -= squares[i - window];
    d.loudest_moment = std::max(d.loudest_moment, Lufs(sum / window));
  }
  d.loudness = Lufs(total / std::max<size_t>(squares.size(), 1));
  d.ok = true;
  return d;
}

bool IsTune(const CatalogueEntry& e) {
  return e.path.substr(0, 7) == "音楽/";
}

// The set under test: the build's run folder when the build generated it with
// this very generator (its stamp is newer than the binary), otherwise one
// fresh generation shared by the suite. ctest runs each case in a process of
// its own, so reusing the build's output keeps the suite quick.
class AssetgenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::path run = VIRELLO_RUN_DIR;
    fs::path stamp = run.parent_path() / "assets.stamp";
    std::error_code error;
    if (fs::exists(stamp, error) &&
        fs::last_write_time(stamp, error) >= fs::last_write_time(VIRELLO_ASSETGEN_BIN, error) &&
        !error) {
      folder_ = run;
      exit_code_ = 0;
      return;
    }
    folder_ = MakeTempFolder("assetgen_test");
    owned_ = true;
    exit_code_ = RunGenerator(folder_);
  }
  static void TearDownTestSuite() {
    if (owned_) fs::remove_all(folder_);
  }

  // A headless kit; pictures and sounds are loaded by their full paths.
  void StartKit() {
    ProbeReset();
    ProbeSetHeadless(true);
    ASSERT_EQ(InitializeKit(), 0);
    started_ = true;
  }
  void TearDown() override {
    if (started_) {
      ShutdownKit();
      ProbeReset();
    }
  }
  static std::string Full(std::string_view path) { return (folder_ / std::string(path)).string(); }
  // Whether anything of the cell shows when drawn with its transparency on black.
  static bool CellShows(int handle) {
    ClearScreen();
    SetBlendMode(kBlendNone, 0);
    int w = 0, h = 0;
    if (GetImageSize(handle, &w, &h) != 0) return false;
    DrawImageAt(0, 0, handle, 1);
    const uint32_t* pixels = ProbeBackBuffer();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((pixels[y * kScreenWidth + x] & 0xFFFFFF) != 0) return true;
    return false;
  }

  static fs::path folder_;
  static bool owned_;
  static int exit_code_;
  bool started_ = false;
};

fs::path AssetgenTest::folder_;
bool AssetgenTest::owned_ = false;
int AssetgenTest::exit_code_ = -1;

TEST_F(AssetgenTest, EveryFileLoadsThroughTheKitWithItsSize) {
  ASSERT_EQ(exit_code_, 0);
  StartKit();
  for (const auto& e : kCatalogue) {
    std::string path = Full(e.path);
    SCOPED_TRACE(std::string(e.path));
    if (e.kind == AssetKind::Ogg) {
      EXPECT_GT(LoadSoundFile(path.c_str(), 3), 0);
      continue;
    }
    int whole = LoadImageFile(path.c_str());
    ASSERT_GT(whole, 0);
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(whole, &w, &h), 0);
    if (e.width > 0) {
      EXPECT_EQ(w, e.width);
      EXPECT_EQ(h, e.height);
    }
    if (e.cells > 0) {
      EXPECT_EQ(w, e.columns * e.cell_w);
      EXPECT_EQ(h, e.rows * e.cell_h);
      std::vector<int> handles(e.cells, 0);
      EXPECT_EQ(LoadImageSheet(path.c_str(), e.cells, e.columns, e.rows, e.cell_w, e.cell_h,
                               handles.data()),
                0);
      int made = std::min(e.cells, e.columns * e.rows);
      for (int n = 0; n < made; ++n) {
        ASSERT_GT(handles[n], 0) << "cell " << n;
        int cw = 0, ch = 0;
        GetImageSize(handles[n], &cw, &ch);
        EXPECT_EQ(cw, e.cell_w);
        EXPECT_EQ(ch, e.cell_h);
      }
    }
  }
}

struct GlyphSheetCase {
  const char* path;
  int cells, columns, rows, cell_w, cell_h;
  std::vector<int> blank;  // cells that must draw nothing; every other cell shows
};

TEST_F(AssetgenTest, GlyphCellsShowTheirCharactersAndTheSpaceIsBlank) {
  ASSERT_EQ(exit_code_, 0);
  StartKit();
  const std::vector<GlyphSheetCase> cases = {
      {"画像/systemfont01.png", 45, 5, 9, 27, 29, {}},
      {"画像/systemfont02.png", 45, 5, 9, 27, 29, {}},
      // 33, 34 and 46-49 map to no character and stay empty; 45 is the space.
      {"画像/new_font_detail.png", 50, 5, 10, 10, 12, {33, 34, 45, 46, 47, 48, 49}},
      {"画像/new_font_detail+.png", 50, 5, 10, 10, 12, {33, 34, 45, 46, 47, 48, 49}},
      // 103 and 114 have no token; whatever they hold is never drawn.
      {"画像/font_green_plus_2.00.png", 115, 5, 23, 10, 12, {}},
      {"画像/detail_num_mini.png", 10, 10, 1, 7, 9, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<int> handles(c.cells, 0);
    ASSERT_EQ(LoadImageSheet(Full(c.path).c_str(), c.cells, c.columns, c.rows, c.cell_w, c.cell_h,
                             handles.data()),
              0);
    for (int n = 0; n < c.cells; ++n) {
      bool kana_spare =
          std::string(c.path).find("green") != std::string::npos && (n == 103 || n == 114);
      if (kana_spare) continue;
      bool blank = std::find(c.blank.begin(), c.blank.end(), n) != c.blank.end();
      EXPECT_EQ(CellShows(handles[n]), !blank) << "cell " << n;
    }
  }
}

TEST_F(AssetgenTest, SlidersAreOpaqueAndTheMaskHasItsWindows) {
  ASSERT_EQ(exit_code_, 0);
  StartKit();
  // Drawn with transparency over black, an opaque bar covers every pixel with
  // its own colour; the same draw over white must give the same pixels.
  for (const char* path : {"画像/Slider_0.05_01BGM.png", "画像/Slider_0.05_02SE.png",
                           "画像/Slider_0.05_03SPEED.png", "画像/Slider_0.05_04INERTIA.png"}) {
    SCOPED_TRACE(path);
    int handle = LoadImageFile(Full(path).c_str());
    ASSERT_GT(handle, 0);
    int w = 0, h = 0;
    GetImageSize(handle, &w, &h);
    ClearScreen();
    DrawImageAt(0, 0, handle, 1);
    std::vector<uint32_t> over_black(ProbeBackBuffer(), ProbeBackBuffer() + kScreenWidth * h);
    DrawImageAt(0, 0, handle, 0);
    std::vector<uint32_t> opaque(ProbeBackBuffer(), ProbeBackBuffer() + kScreenWidth * h);
    EXPECT_EQ(over_black, opaque);
  }
  // The mask shows nothing over the play field and the info panel's window,
  // and covers the rest of the screen.
  int mask = LoadImageFile(Full("背景/mask.png").c_str());
  ASSERT_GT(mask, 0);
  ClearScreen();
  DrawImageAt(0, 0, mask, 1);
  const uint32_t* px = ProbeBackBuffer();
  auto at = [&](int x, int y) { return px[y * kScreenWidth + x] & 0xFFFFFF; };
  for (int y = 0; y < 480; y += 7)
    for (int x = 160; x < 480; x += 7) ASSERT_EQ(at(x, y), 0u) << x << "," << y;
  for (int y = 303; y < 440; y += 5)
    for (int x = 533; x < 625; x += 5) ASSERT_EQ(at(x, y), 0u) << x << "," << y;
  EXPECT_NE(at(80, 240), 0u);
  EXPECT_NE(at(560, 100), 0u);
}

TEST_F(AssetgenTest, TheTitlesFirstPictureHoldsTheTitlesEarthInPlace) {
  ASSERT_EQ(exit_code_, 0);
  StartKit();
  // The fade-in cross-fades the two pictures: where one shows the planet and
  // the other sky, two earths would show at once. Compared over the lower
  // part, where the earth stands, few pixels may differ much.
  auto lower_part = [&](const char* path) {
    int handle = LoadImageFile(Full(path).c_str());
    EXPECT_GT(handle, 0) << path;
    ClearScreen();
    DrawImageAt(0, 0, handle, 0);
    return std::vector<uint32_t>(ProbeBackBuffer() + kScreenWidth * 300,
                                 ProbeBackBuffer() + kScreenWidth * kScreenHeight);
  };
  const std::vector<uint32_t> first = lower_part("背景/title2.jpg");
  const std::vector<uint32_t> title = lower_part("背景/title.jpg");
  int apart = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    int difference = 0;
    for (int shift : {0, 8, 16})
      difference += std::abs(int((first[i] >> shift) & 0xFF) - int((title[i] >> shift) & 0xFF));
    apart += difference > 60 ? 1 : 0;
  }
  EXPECT_LT(apart, static_cast<int>(first.size() / 100));
}

TEST_F(AssetgenTest, SoundsAre44kHzUnclippedWithLoopStartsInsideAndEffectsAFewDbAboveMusic) {
  ASSERT_EQ(exit_code_, 0);
  double tune_loudness = 0;
  int tunes = 0;
  std::vector<std::pair<std::string, Decoded>> effects;
  for (const auto& e : kCatalogue) {
    if (e.kind != AssetKind::Ogg) continue;
    SCOPED_TRACE(std::string(e.path));
    Decoded d = DecodeOgg(folder_ / std::string(e.path));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.rate, 44100);
    EXPECT_LT(d.peak, 0.98f);
    EXPECT_GT(d.frames, 0);
    if (e.loop_start_ms > 0) {
      // A real intro before the loop start, and a loop body of some seconds after it.
      EXPECT_GT(d.frames, static_cast<int64_t>(e.loop_start_ms) * 441 / 10 + 44100 * 4);
    }
    if (IsTune(e)) {
      tune_loudness += d.loudness;
      ++tunes;
    } else {
      // Room for two or three effects that start together.
      EXPECT_LT(d.peak, 0.75f);
      effects.emplace_back(std::string(e.path), d);
    }
  }
  tune_loudness /= tunes;
  // At the built-in levels (music 255, effects 216, a gain of 10 log10(level / 255)
  // dB) the loudest moment of every effect stands a few dB above the tunes' average,
  // clear of the music but not a jump over it.
  const double effect_gain = 10 * std::log10(216.0 / 255.0);
  double mean = 0;
  for (const auto& [path, d] : effects) {
    const double above = d.loudest_moment + effect_gain - tune_loudness;
    EXPECT_GT(above, 0.5) << path;
    EXPECT_LT(above, 6.0) << path;
    mean += above / effects.size();
  }
  EXPECT_GT(mean, 2.0);
  EXPECT_LT(mean, 5.0);
}

TEST_F(AssetgenTest, AFreshGenerationWritesExactlyTheCatalogueWithTheSameBytes) {
  ASSERT_EQ(exit_code_, 0);
  fs::path second = MakeTempFolder("assetgen_again");
  ASSERT_EQ(RunGenerator(second), 0);
  std::set<std::string> expected, written;
  for (const auto& e : kCatalogue) expected.insert(std::string(e.path));
  for (const auto& entry : fs::recursive_directory_iterator(second))
    if (entry.is_regular_file()) written.insert(fs::relative(entry.path(), second).string());
  EXPECT_EQ(expected.size(), 153u);
  EXPECT_EQ(written, expected);
  for (const auto& e : kCatalogue) {
    std::string path(e.path);
    EXPECT_EQ(ReadAll(folder_ / path), ReadAll(second / path)) << path;
  }
  fs::remove_all(second);
}

TEST(AssetgenCommandLine, WithoutAnOutputFolderItExplainsAndFails) {
  std::string command = std::string("'") + VIRELLO_ASSETGEN_BIN + "' > /dev/null 2>&1";
  int status = std::system(command.c_str());
  ASSERT_NE(status, -1);
  EXPECT_NE(WEXITSTATUS(status), 0);
}

}  // namespace
