/*
 * Loads the game's pictures, glyph sheets, animation strips and sounds into the handles of Assets.
 * The loads fall into three groups, which LoadAssets runs in order and the start-up calls one by
 * one with its table building between them. File-local helpers each fill one part of Assets, and
 * the path tables are indexed by stage number or by entry. Stage and ending tunes are not loaded
 * here: PlanetTunePath, BonusTunePath and the two ending paths only name them for the music code
 * to load on first need.
 */
#include "game/core/asset_catalogue.h"

#include <cstdio>

#include "game/play/block_pictures.h"
#include "kit/kit.h"

namespace {

// The second argument given to LoadSoundFile for every sound loaded in this file.
constexpr int kVoicesPerSound = 3;

// Every start-up effect and the title and result tunes go through here, so they all get the same
// count.
int Sound(const char* path) {
  return LoadSoundFile(path, kVoicesPerSound);
}

// Planet pictures by stage number; the asteroid belt has none.
constexpr const char* kPlanetPicturePaths[12] = {
    nullptr,           "背景/pluto.png",   "背景/neptune.png",
    "背景/uranus.png", "背景/saturn.png",  "背景/jupiter.png",
    nullptr,           "背景/mars.png",    "背景/earth.png",
    "背景/venus.png",  "背景/mercury.png", "背景/sun.png"};

// Entry i fills slider_images[i], in the order of the config rows bgm, se, speed, inertia.
constexpr const char* kSliderPaths[4] = {"画像/Slider_0.05_01BGM.png", "画像/Slider_0.05_02SE.png",
                                         "画像/Slider_0.05_03SPEED.png",
                                         "画像/Slider_0.05_04INERTIA.png"};

// Entry is stage number - 1, as PlanetTunePath reads it. Stage 6 has a tune here although it has
// no planet picture.
constexpr const char* kPlanetTunePaths[11] = {
    "音楽/Pluto_16bit_121215_1750.ogg",         "音楽/NEPTUNE (20120125_44.1_16).ogg",
    "音楽/Uranus_120123_2_16bit_Loop++++.ogg",  "音楽/SATURN (20120125_44.1_16_plus).ogg",
    "音楽/Jupiter_16bit_111215_1846+.ogg",      "音楽/ASTEROID (20120124_44.1_16).ogg",
    "音楽/MARS(20120125_44.1_16).ogg",          "音楽/Earth_16bit_120117_1336.ogg",
    "音楽/VENUS (20120125_44.1_16_2).ogg",      "音楽/Mercury_16bit_111214_1628.ogg",
    "音楽/SUN_VEK (201020126_44.1_16_plus).ogg"};

void LoadBackgroundPictures(Assets& a) {
  a.back_image = LoadImageFile("背景/back.jpg");
  a.mask_image = LoadImageFile("背景/mask.png");
  a.cover_image = LoadImageFile("背景/cover.png");
  a.cover_b_image = LoadImageFile("背景/cover_b.png");
  // Starting at 1 leaves stage_bg[0] unloaded. The null entries are skipped, so stage_bg[6] keeps
  // the 0 of a zeroed Game rather than a -1 from a failed load.
  for (int stage = 1; stage <= 11; ++stage) {
    if (kPlanetPicturePaths[stage] != nullptr) {
      a.stage_bg[stage] = LoadImageFile(kPlanetPicturePaths[stage]);
    }
  }
  a.sandstorm_image = LoadImageFile("背景/sandstorm.png");
  a.title2_image = LoadImageFile("背景/title2.jpg");
  a.title_image = LoadImageFile("背景/title.jpg");
  a.line_image = LoadImageFile("画像/line.jpg");
  a.line2_image = LoadImageFile("画像/line2.jpg");
  a.title_letters_image = LoadImageFile("画像/title_letters_true.png");
  a.cong_image = LoadImageFile("背景/cong.jpg");
  a.cong2_image = LoadImageFile("背景/cong2.jpg");
  a.result_image = LoadImageFile("背景/result.jpg");
  a.result2_image = LoadImageFile("背景/result2.jpg");
  a.config_board_image = LoadImageFile("背景/board2.02.png");
  for (int i = 0; i < 4; ++i) a.slider_images[i] = LoadImageFile(kSliderPaths[i]);
  a.slider_knob_image = LoadImageFile("画像/Slider_tumami_0.03.png");
}

// Moons load from the largest down; the number in the file name is the entry.
void LoadMoonPictures(Assets& a) {
  // Fills entries 10 down to 1, each path carrying its entry in two digits, e.g. entry 3 gives
  // "moon 03.png". moon_images[0] is never loaded, and snprintf cuts a path that would not fit the
  // 64 bytes.
  for (int entry = 10; entry >= 1; --entry) {
    char path[64];
    std::snprintf(path, sizeof path, "画像/ver.3.00/moon %02d.png", entry);
    a.moon_images[entry] = LoadImageFile(path);
  }
}

void LoadGlyphSheetsAndStrips(Assets& a) {
  // In each call the first number equals the length of the destination array in Assets: 10, 50,
  // 115, 3, 14, 5 and 8.
  LoadImageSheet("画像/detail_num_mini.png", 10, 10, 1, 7, 9, a.digits_mini);
  LoadImageSheet("画像/systemfont01.png", 50, 5, 9, 27, 29, a.font_sys1);
  LoadImageSheet("画像/systemfont02.png", 50, 5, 9, 27, 29, a.font_sys2);
  LoadImageSheet("画像/new_font_detail.png", 50, 5, 10, 10, 12, a.font_detail);
  LoadImageSheet("画像/new_font_detail+.png", 50, 5, 10, 10, 12, a.font_detail_plus);
  LoadImageSheet("画像/font_green_plus_2.00.png", 115, 5, 23, 10, 12, a.font_kana);
  LoadImageSheet("アニメ/opening_3.jpg", 3, 3, 1, 320, 240, a.opening_frames);
  LoadImageSheet("アニメ/earth_bad_14.jpg", 14, 14, 1, 320, 240, a.earth_bad_frames);
  LoadImageSheet("アニメ/earth_true_5.jpg", 5, 5, 1, 320, 240, a.earth_true_frames);
  LoadImageSheet("アニメ/sun_normal_8.jpg", 8, 8, 1, 320, 240, a.sun_normal_frames);
}

void LoadSprites(Assets& a) {
  a.heroine_image = LoadImageFile("画像/Zavud_dot_20120115.png");
  a.heroine2_image = LoadImageFile("画像/Zavud_dot_20120310+.png");
  a.name_cursor_image = LoadImageFile("画像/cursor.png");
  a.cursor_up_image = LoadImageFile("画像/cursor_up.png");
  a.cursor_down_image = LoadImageFile("画像/cursor_down.png");
  a.bonus_label_image = LoadImageFile("画像/sBs_3.04.png");
  a.story_window_image = LoadImageFile("背景/window2.png");
  a.language_jp_image = LoadImageFile("画像/jap_mini2.png");
  a.language_en_image = LoadImageFile("画像/eng_mini2.png");
}

}  // namespace

const char* const kBadEndTunePath = "音楽/BAD END (20120426_02_41.1-16).ogg";
const char* const kSunEndTunePath = "音楽/郷愁哀歌_16_44.1_120426_short.ogg";

// The three ball cells fill ball_images[3]. LoadBlockPictures takes the whole Game and fills the
// block pictures between the backgrounds and the moons.
void LoadFirstPictures(Game& g) {
  Assets& a = g.assets;
  LoadBackgroundPictures(a);
  LoadImageSheet("画像/ball.png", 3, 3, 1, 13, 13, a.ball_images);
  LoadBlockPictures(g);
  LoadMoonPictures(a);
}

// All fifteen sounds load now, so that ApplyVolumes, run later in the start-up, finds real handles
// for the title and result tunes and the thirteen effects.
void LoadStartUpSounds(Game& g) {
  Assets& a = g.assets;
  a.se_pon = Sound("効果音/pon.ogg");
  a.se_pin = Sound("効果音/pin.ogg");
  a.se_gan = Sound("効果音/gan.ogg");
  a.se_select = Sound("効果音/select.ogg");
  a.se_decide = Sound("効果音/decide.ogg");
  a.se_return = Sound("効果音/return.ogg");
  a.se_samp01 = Sound("効果音/samp01.ogg");
  a.se_bonus = Sound("効果音/bonus.ogg");
  a.se_success = Sound("効果音/success.ogg");
  a.se_failure = Sound("効果音/failure.ogg");
  a.se_count[0] = Sound("効果音/1_san+.ogg");
  a.se_count[1] = Sound("効果音/2_bai+.ogg");
  a.se_count[2] = Sound("効果音/3_icecream+.ogg");
  a.result_bgm = Sound("音楽/result2_config.ogg");
  a.title_bgm = Sound("音楽/Title(20120413_short)_441.ogg");
}

void LoadSheetsAndLastPictures(Game& g) {
  LoadGlyphSheetsAndStrips(g.assets);
  LoadSprites(g.assets);
}

// Only for callers that build no tables in between; StartUpGame runs the three groups itself with
// BuildGridTables after the first.
void LoadAssets(Game& g) {
  LoadFirstPictures(g);
  LoadStartUpSounds(g);
  LoadSheetsAndLastPictures(g);
}

// Clamps to 1-11 before building the path, e.g. 0 loads "画像/paddle/01.png" and 15 loads
// "画像/paddle/11.png".
void LoadPaddlePicture(Game& g, int number) {
  if (number < 1) number = 1;
  if (number > 11) number = 11;
  char path[64];
  std::snprintf(path, sizeof path, "画像/paddle/%02d.png", number);
  g.assets.paddle_image = LoadImageFile(path);
}

// Stage 1 gives entry 0 and stage 11 the last entry. Every other number, the bonus stages 21-28
// included, gives nullptr.
const char* PlanetTunePath(int stage_no) {
  if (stage_no < 1 || stage_no > 11) return nullptr;
  return kPlanetTunePaths[stage_no - 1];
}

// Stage 28 has a tune of its own, and 21-25 and 27 share one. Stage 26 and every other number give
// nullptr.
const char* BonusTunePath(int stage_no) {
  if (stage_no == 28) return "音楽/BonusStage_mix16-44.1_120426.ogg";
  if ((stage_no >= 21 && stage_no <= 25) || stage_no == 27) return "音楽/BONUS+INTRO_441.ogg";
  return nullptr;
}
