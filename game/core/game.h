// The whole state of the game in one record. WinMain makes one; tests make
// their own. Nothing here allocates, and nothing outside it is mutable.
#pragma once

#include <cstdint>

// ---- Records that the data files store byte for byte ----------------------------

// One setting, or one entry of the memory list.
struct LabelRow {
  int32_t x;
  int32_t y;
  char label[32];  // zero-terminated when the game made it; a damaged file may fill it
  int32_t value;
};
static_assert(sizeof(LabelRow) == 44);

// One ranking row.
struct RankEntry {
  int32_t x;
  int32_t y;
  char name[10];  // at most 9 characters and a zero, unless a damaged file says otherwise
  char filler[2];
  int32_t score;
  int32_t stage;
};
static_assert(sizeof(RankEntry) == 28);

// ---- Scenes ---------------------------------------------------------------------

enum Scene : int32_t {
  kSceneMemoryList = -1,
  kSceneTitleFade = 0,
  kSceneTitleMenu = 1,
  kScenePlay = 2,
  kSceneRankingFade = 3,
  kSceneRanking = 4,
  kSceneNameInput = 5,
  kSceneConfigSlideIn = 6,
  kSceneConfig = 7,
  kSceneStory = 8,
};

// Rows of `settings`.
enum SettingRow {
  kSettingBgm = 0,
  kSettingSe = 1,
  kSettingSpeed = 2,
  kSettingInertia = 3,
  kSettingLanguage = 4
};
constexpr int kLanguageJapanese = 1;
constexpr int kLanguageEnglish = 2;

constexpr int kCellCount = 72;
constexpr int kClearFlagCount = 20;
constexpr int kRankingRows = 6;
constexpr int kSettingCount = 5;

// ---- Loaded pictures and sounds -------------------------------------------------
// A handle holds 0 until its load runs and -1 after a failed load.

struct Assets {
  int back_image, mask_image, cover_image, cover_b_image;
  int stage_bg[12];  // by stage number 1-11; 6 (the asteroid belt) has none
  int sandstorm_image, title2_image, title_image, line_image, line2_image;
  int title_letters_image, cong_image, cong2_image, result_image, result2_image;
  int config_board_image, slider_images[4], slider_knob_image;

  int ball_images[3];
  int block_pictures[52];
  int moon_images[11];  // entries 1-10 by the moon's size

  int se_pon, se_pin, se_gan, se_select, se_decide, se_return, se_samp01, se_bonus;
  int se_success, se_failure, se_count[3];
  int result_bgm, title_bgm;

  int digits_mini[10];
  int font_sys1[50], font_sys2[50], font_detail[50], font_detail_plus[50];
  int font_kana[115];
  int opening_frames[3], earth_bad_frames[14], earth_true_frames[5], sun_normal_frames[8];

  int heroine_image, heroine2_image, name_cursor_image, cursor_up_image, cursor_down_image;
  int bonus_label_image, story_window_image, language_jp_image, language_en_image;

  // Loaded later, as the game reaches them.
  int paddle_image;
  int stage_bgm[11];  // entry stage number - 1
  int bonus_bgm[29];  // by stage number 21-25, 27, 28
  int bad_end_bgm, sun_end_bgm;
};

// ---- Music rule and sound levels ----------------------------------------------------

struct Music {
  int music_volume;   // 0-255, from the bgm setting
  int effect_volume;  // 0-255, from the se setting
  int stage_bgm_loaded[11];
  int bonus_bgm_loaded[8];  // entry stage number - 21
  int bad_end_loaded, sun_end_loaded;
};

// ---- A game in progress ----------------------------------------------------------

struct Play {
  int32_t cells[kCellCount];
  int32_t cell_x[kCellCount], cell_y[kCellCount];

  int32_t play_frames, end_counter;
  int32_t ball_state;  // 0 on the paddle, 1 being launched, 2 flying
  int32_t ball_x, ball_y;
  float ball_speed;
  double ball_vx, ball_vy;
  int32_t paddle_w, paddle_x_max, paddle_x, paddle_y, paddle_v, paddle_v_max;

  int32_t bonus_block_time, bonus_block_cell, bonus_block_placed;
  int32_t catch_count, earth_hits, bonus_block_hit;
  int32_t moons6_count, moon_waves, moon_order[3], moon_order_error;
  int32_t approach_frame;
  double sun_zoom;
  int32_t use_backdrop6, bonus_label_on;
  int32_t pop_high, pop_low;
  double moon_x, moon_y;

  // ---- paddle and ball motion, block hits, stage rules (play update) ----
  // Cleared at the start of every frame: they limit how often the cells hit in
  // one frame may turn the ball, and how often each face may.
  int32_t hits_this_frame;
  int32_t top_face_hits, bottom_face_hits, left_face_hits, right_face_hits;
  // Frames since the sun's last flip and since moons3's target last wandered.
  // No stage start touches them, so a later visit picks up the old phase.
  int32_t sun_flip_frames, wander_frames;
  int32_t active_cell;  // the last cell the wander drew

  // ---- play drawing, block pictures, stage card and info panel ----
  // The ball's animation (the cell of ball_images drawn, 0-2, and the frames
  // since it last changed) runs on across stages, lost balls and scenes.
  int32_t ball_frame, ball_frame_timer;
  // Frames the bonus-stage label has stood in the field, 0-120.
  int32_t bonus_label_frames;
  // 1 from the sun's first static card on, for the rest of the run.
  int32_t sun_storm;

  // ---- stage end, retry, progression, population tick ----
  int32_t stage_result;  // during the countdown: 1 keyword met, 2 success, 3 failure; else 0
  // The earth's counter ticks once every 60 frames played there; neither is ever
  // reset, so the tick's phase and the place in its seven steps carry over visits.
  int32_t pop_tick_frames;  // 0-59
  int32_t pop_tick_count;   // steps taken in play; the next is the step at count mod 7
};

// ---- Ranking and name input -------------------------------------------------------

struct RankingState {
  int32_t new_entry_pending;             // a sorted-in record waits for its name
  int32_t new_entry_row;                 // 0-4: where the sort left that record
  int32_t ranking_unsaved;               // a name was confirmed and the file not yet written
  char name_buffer[10];                  // nine characters and a zero while a name is typed
  int32_t name_pos;                      // 0-8: the character being edited
  int32_t name_char_index;               // 0-45: that character's place in the name alphabet
  int32_t name_cursor_x, name_cursor_y;  // before the cursor's 70-pixel drawing offset
};

// ---- Config screen ----------------------------------------------------------------

struct ConfigState {
  int32_t config_cursor;  // the selected settings row, 0-4
};

// ---- Built-in tables of the screens ---------------------------------------------

// One title-menu item: the top left of its first glyph and its word.
struct MenuWord {
  int32_t x;
  int32_t y;
  char text[128];
};

struct Title {
  MenuWord menu_words[5];
  int32_t menu_cursor;
};

struct MemoryList {
  LabelRow memory_names[17];
  LabelRow memory_hidden_names[17];
  // ---- memory list scene ----
  int32_t memory_cursor;  // the entry shown, 0-16; kept, so the list reopens where it was
};

// ---- The story pages between the stages -------------------------------------------

// The page being shown of the current story part. All three go back to 0 when
// a part ends, so every part opens on its first page, faded out.
struct Story {
  int32_t page;
  int32_t page_alpha;  // 0-255 in steps of 3: the picture and lines fade together
  int32_t page_timer;  // frames at full alpha; reaching the part's hold starts the fade-out
};

// ---- The game ----------------------------------------------------------------------

struct Game {
  int32_t scene;
  int32_t key_count[256];
  int32_t fade_a, fade_b;

  int32_t stage_no;
  int32_t score, retry_count;
  int32_t story_part;
  int32_t memory_mode;
  int32_t keyword_won[12];  // indexes 1-11

  LabelRow settings[kSettingCount];
  int32_t clear_flags[kClearFlagCount];
  int32_t cleared_count;
  RankEntry ranking[kRankingRows];
  int32_t bgm_playing;

  Assets assets;
  Music music;
  Play play;
  Title title;
  RankingState rank;
  ConfigState config;
  MemoryList memory;
  Story story;

  // Set by the quit path: the loop ends after this frame's update.
  bool quit_requested;
};

// A key is pressed in the one frame its count is 1, held while it is 1 or more.
inline bool KeyPressed(const Game& g, int scan_code) {
  return g.key_count[scan_code] == 1;
}
inline bool KeyHeld(const Game& g, int scan_code) {
  return g.key_count[scan_code] >= 1;
}
