// Every file the game loads, in one list that both the generator and its test
// read: the generator must write exactly these, and the test checks each one.
#pragma once

#include <array>
#include <string_view>

namespace assetgen {

// The encoding the file must have: PNG and JPEG entries are pictures or sheets, and Ogg entries
// are sounds and tunes.
enum class AssetKind { Png, Jpeg, Ogg };

// One file the game loads. Entries are built only through the helpers below, which keep every
// field that does not apply at zero.
struct CatalogueEntry {
  // Path as the game opens it, relative and with its folder names as they stand.
  std::string_view path;
  AssetKind kind;
  // Sheets: the cells the game asks for, the grid and the cell size. Zero for
  // single pictures and sounds.
  int cells, columns, rows, cell_w, cell_h;
  // Fixed picture size (0 when the picture's size is free).
  int width, height;
  // Tunes that loop from a point after the start: the point in milliseconds.
  int loop_start_ms;
};

// A single PNG picture. w and h default to 0, which leaves the size free.
constexpr CatalogueEntry Png(std::string_view p, int w = 0, int h = 0) {
  return {p, AssetKind::Png, 0, 0, 0, 0, 0, w, h, 0};
}
constexpr CatalogueEntry Jpeg(std::string_view p, int w = 0, int h = 0) {
  return {p, AssetKind::Jpeg, 0, 0, 0, 0, 0, w, h, 0};
}
// The picture's size is derived from the grid: ball.png, 3 by 1 cells of 13 by 13, must be 39 by
// 13.
constexpr CatalogueEntry PngSheet(std::string_view p, int cells, int cols, int rows, int cw,
                                  int ch) {
  return {p, AssetKind::Png, cells, cols, rows, cw, ch, cols * cw, rows * ch, 0};
}
// Story strips are one row of 320 by 240 frames: opening_3 with 3 cells is 960 by 240, and
// earth_bad_14 is 4480 by 240.
constexpr CatalogueEntry JpegSheet(std::string_view p, int cells) {
  return {p, AssetKind::Jpeg, cells, cells, 1, 320, 240, cells * 320, 240, 0};
}
// loop_start_ms stays 0 for tunes without a later loop point; the two bonus tunes set 2928 and
// 38918.
constexpr CatalogueEntry Ogg(std::string_view p, int loop_start_ms = 0) {
  return {p, AssetKind::Ogg, 0, 0, 0, 0, 0, 0, 0, loop_start_ms};
}

// std::array deduces its element type and size from the entries, and inline constexpr gives every
// file that includes this header one shared definition. The groups follow the game's load order:
// 31 start-up pictures, 52 blocks, 10 moon sizes, 15 sounds, 10 sheets and strips, 9 more start-up
// pictures, then 11 paddles and 15 tunes loaded later.
inline constexpr std::array kCatalogue = {
    // Start-up pictures, first group.
    Jpeg("背景/back.jpg", 640, 480),
    Png("背景/mask.png", 640, 480),
    Png("背景/cover.png", 320, 480),
    Png("背景/cover_b.png", 320, 480),
    Png("背景/pluto.png", 460, 792),
    Png("背景/neptune.png", 460, 792),
    Png("背景/uranus.png", 460, 792),
    Png("背景/saturn.png", 500, 792),
    Png("背景/jupiter.png", 460, 792),
    Png("背景/mars.png", 460, 792),
    Png("背景/earth.png", 460, 792),
    Png("背景/venus.png", 460, 792),
    Png("背景/mercury.png", 460, 792),
    Png("背景/sun.png", 500, 500),
    Png("背景/sandstorm.png", 640, 480),
    Jpeg("背景/title2.jpg", 640, 480),
    Jpeg("背景/title.jpg", 640, 480),
    Jpeg("画像/line.jpg", 740, 34),
    Jpeg("画像/line2.jpg", 820, 34),
    Png("画像/title_letters_true.png", 640, 240),
    Jpeg("背景/cong.jpg", 640, 480),
    Jpeg("背景/cong2.jpg", 640, 480),
    Jpeg("背景/result.jpg", 640, 480),
    Jpeg("背景/result2.jpg", 640, 480),
    Png("背景/board2.02.png", 640, 480),
    Png("画像/Slider_0.05_01BGM.png", 230, 40),
    Png("画像/Slider_0.05_02SE.png", 230, 40),
    Png("画像/Slider_0.05_03SPEED.png", 230, 40),
    Png("画像/Slider_0.05_04INERTIA.png", 230, 40),
    Png("画像/Slider_tumami_0.03.png", 14, 16),
    PngSheet("画像/ball.png", 3, 3, 1, 13, 13),
    // Block pictures, in the game's load order.
    Png("画像/blocks/block1.png", 40, 22),
    Png("画像/blocks/block2.png", 40, 22),
    Png("画像/blocks/block3.png", 40, 22),
    Png("画像/blocks/02Nep_1.png", 40, 22),
    Png("画像/blocks/02Nep_2.png", 40, 22),
    Png("画像/blocks/03Ura_1.png", 40, 22),
    Png("画像/blocks/03Ura_2.png", 40, 22),
    Png("画像/blocks/03Ura_3.png", 40, 22),
    Png("画像/blocks/04Sat_1.png", 40, 22),
    Png("画像/blocks/04Sat_2.png", 40, 22),
    Png("画像/blocks/04Sat_3.png", 40, 22),
    Png("画像/blocks/05Jup_1.png", 40, 22),
    Png("画像/blocks/05Jup_2.png", 40, 22),
    Png("画像/blocks/05Jup_3.png", 40, 22),
    Png("画像/blocks/debris1.png", 40, 22),
    Png("画像/blocks/debris2.png", 40, 22),
    Png("画像/blocks/debris3.png", 40, 22),
    Png("画像/blocks/debris4.png", 40, 22),
    Png("画像/blocks/07Mar_1.png", 40, 22),
    Png("画像/blocks/07Mar_2.png", 40, 22),
    Png("画像/blocks/08Ear_w1.png", 40, 22),
    Png("画像/blocks/08Ear_w2.png", 40, 22),
    Png("画像/blocks/08Ear_w3.png", 40, 22),
    Png("画像/blocks/09Ven_1.png", 40, 22),
    Png("画像/blocks/09Ven_2.png", 40, 22),
    Png("画像/blocks/09Ven_3.png", 40, 22),
    Png("画像/blocks/10Mer_1.png", 40, 22),
    Png("画像/blocks/10Mer_2.png", 40, 22),
    Png("画像/blocks/10Mer_3.png", 40, 22),
    Png("画像/blocks/11Sun_1.png", 40, 22),
    Png("画像/blocks/11Sun_2.png", 40, 22),
    Png("画像/blocks/11Sun_3.png", 40, 22),
    Png("画像/blocks/11Sun_4.png", 40, 22),
    Png("画像/blocks/11Sun_99.png", 40, 22),
    Png("画像/blocks/01Ura_B1_off.png", 40, 22),
    Png("画像/blocks/01Ura_B2_off.png", 40, 22),
    Png("画像/blocks/01Ura_B3_off.png", 40, 22),
    Png("画像/blocks/01Ura_B1.png", 40, 22),
    Png("画像/blocks/01Ura_B2.png", 40, 22),
    Png("画像/blocks/01Ura_B3.png", 40, 22),
    Png("画像/blocks/02Nep_B1.png", 40, 22),
    Png("画像/blocks/02Nep_B2.png", 40, 22),
    Png("画像/blocks/02Nep_B3.png", 40, 22),
    Png("画像/blocks/03Ura_B1.png", 40, 22),
    Png("画像/blocks/03Ura_B2.png", 40, 22),
    Png("画像/blocks/04Sat_B1.png", 40, 22),
    Png("画像/blocks/05Jup_B1.png", 40, 22),
    Png("画像/blocks/05Jup_B2.png", 40, 22),
    Png("画像/blocks/07Mar_B1.png", 40, 22),
    Png("画像/blocks/07Mar_B2.png", 40, 22),
    Png("画像/blocks/bonus1.png", 40, 22),
    Png("画像/blocks/block-1.png", 40, 22),
    // The earth's moon by size.
    Png("画像/ver.3.00/moon 10.png", 200, 200),
    Png("画像/ver.3.00/moon 09.png", 200, 200),
    Png("画像/ver.3.00/moon 08.png", 200, 200),
    Png("画像/ver.3.00/moon 07.png", 200, 200),
    Png("画像/ver.3.00/moon 06.png", 200, 200),
    Png("画像/ver.3.00/moon 05.png", 200, 200),
    Png("画像/ver.3.00/moon 04.png", 200, 200),
    Png("画像/ver.3.00/moon 03.png", 200, 200),
    Png("画像/ver.3.00/moon 02.png", 200, 200),
    Png("画像/ver.3.00/moon 01.png", 200, 200),
    // Effects and the two tunes loaded at start-up.
    Ogg("効果音/pon.ogg"),
    Ogg("効果音/pin.ogg"),
    Ogg("効果音/gan.ogg"),
    Ogg("効果音/select.ogg"),
    Ogg("効果音/decide.ogg"),
    Ogg("効果音/return.ogg"),
    Ogg("効果音/samp01.ogg"),
    Ogg("効果音/bonus.ogg"),
    Ogg("効果音/success.ogg"),
    Ogg("効果音/failure.ogg"),
    Ogg("効果音/1_san+.ogg"),
    Ogg("効果音/2_bai+.ogg"),
    Ogg("効果音/3_icecream+.ogg"),
    Ogg("音楽/result2_config.ogg"),
    Ogg("音楽/Title(20120413_short)_441.ogg"),
    // Glyph sheets and story strips.
    PngSheet("画像/detail_num_mini.png", 10, 10, 1, 7, 9),
    PngSheet("画像/systemfont01.png", 50, 5, 9, 27, 29),
    PngSheet("画像/systemfont02.png", 50, 5, 9, 27, 29),
    PngSheet("画像/new_font_detail.png", 50, 5, 10, 10, 12),
    PngSheet("画像/new_font_detail+.png", 50, 5, 10, 10, 12),
    PngSheet("画像/font_green_plus_2.00.png", 115, 5, 23, 10, 12),
    JpegSheet("アニメ/opening_3.jpg", 3),
    JpegSheet("アニメ/earth_bad_14.jpg", 14),
    JpegSheet("アニメ/earth_true_5.jpg", 5),
    JpegSheet("アニメ/sun_normal_8.jpg", 8),
    // Last start-up group.
    Png("画像/Zavud_dot_20120115.png", 40, 56),
    Png("画像/Zavud_dot_20120310+.png", 42, 62),
    Png("画像/cursor.png", 27, 41),
    Png("画像/cursor_up.png", 26, 14),
    Png("画像/cursor_down.png", 26, 14),
    Png("画像/sBs_3.04.png", 148, 40),
    Png("背景/window2.png", 640, 480),
    Png("画像/jap_mini2.png", 120, 32),
    Png("画像/eng_mini2.png", 120, 32),
    // Loaded later: paddles by retry count, stage, bonus and ending tunes.
    Png("画像/paddle/01.png", 50, 20),
    Png("画像/paddle/02.png", 50, 20),
    Png("画像/paddle/03.png", 50, 20),
    Png("画像/paddle/04.png", 50, 20),
    Png("画像/paddle/05.png", 50, 20),
    Png("画像/paddle/06.png", 50, 20),
    Png("画像/paddle/07.png", 50, 20),
    Png("画像/paddle/08.png", 68, 20),
    Png("画像/paddle/09.png", 68, 20),
    Png("画像/paddle/10.png", 68, 20),
    Png("画像/paddle/11.png", 86, 20),
    Ogg("音楽/Pluto_16bit_121215_1750.ogg"),
    Ogg("音楽/NEPTUNE (20120125_44.1_16).ogg"),
    Ogg("音楽/Uranus_120123_2_16bit_Loop++++.ogg"),
    Ogg("音楽/SATURN (20120125_44.1_16_plus).ogg"),
    Ogg("音楽/Jupiter_16bit_111215_1846+.ogg"),
    Ogg("音楽/ASTEROID (20120124_44.1_16).ogg"),
    Ogg("音楽/MARS(20120125_44.1_16).ogg"),
    Ogg("音楽/Earth_16bit_120117_1336.ogg"),
    Ogg("音楽/VENUS (20120125_44.1_16_2).ogg"),
    Ogg("音楽/Mercury_16bit_111214_1628.ogg"),
    Ogg("音楽/SUN_VEK (201020126_44.1_16_plus).ogg"),
    Ogg("音楽/BONUS+INTRO_441.ogg", 2928),
    Ogg("音楽/BonusStage_mix16-44.1_120426.ogg", 38918),
    Ogg("音楽/BAD END (20120426_02_41.1-16).ogg"),
    Ogg("音楽/郷愁哀歌_16_44.1_120426_short.ogg"),
};

// Adding or dropping an entry without updating this count stops the build.
static_assert(kCatalogue.size() == 153, "the game loads 153 files");

}  // namespace assetgen
