/*
 * Turns the game's state into one JSON object of text. The JsonWriter appends each "key": value
 * pair to a body string that starts as "{", and Finish closes that string. GameStateJson reads
 * fields from the Game and its play, rank, title, story, config and memory parts in a fixed order,
 * so every dump lists its keys in the same sequence. Ranking and settings are built as separate
 * array strings and then put in whole through Raw.
 */
#include "tools/headless/state_json.h"

#include <cstdio>

namespace {

// Each field method calls Key, which writes the separator and the quoted key and returns body_ so
// the value can be appended in place. Key names are written as given, without escaping.
class JsonWriter {
 public:
  void Int(const char* key, int64_t v) { Key(key) += std::to_string(v); }
  // 17 significant digits read back to the same double.
  void Double(const char* key, double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    Key(key) += buf;
  }
  // The size N comes from the array type, so only real fixed-size arrays fit. With values {5,6,7}
  // and from 1, the output is "[6,7]".
  template <size_t N>
  void IntArray(const char* key, const int32_t (&values)[N], size_t from = 0) {
    std::string& out = Key(key);
    out += '[';
    for (size_t i = from; i < N; ++i) {
      if (i > from) out += ',';
      out += std::to_string(values[i]);
    }
    out += ']';
  }
  // A fixed-size text field, read no further than its end.
  static std::string Text(const char* field, size_t size) {
    std::string out = "\"";
    // The loop stops at the first NUL or at size, whichever comes first. A field filled to its end
    // with no terminator is still read only within its bounds.
    for (size_t i = 0; i < size && field[i] != '\0'; ++i) {
      const unsigned char c = static_cast<unsigned char>(field[i]);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c < 0x20 || c >= 0x7F) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", c);
        out += esc;
      } else {
        out += static_cast<char>(c);
      }
    }
    return out + "\"";
  }
  void Raw(const char* key, const std::string& value) { Key(key) += value; }
  std::string Finish() { return body_ + "\n}\n"; }

 private:
  std::string& Key(const char* key) {
    // A size above 1 means a pair already follows the opening "{", so the first key gets no comma.
    // After Int("frame", 5), body_ is "{\n  \"frame\": 5".
    body_ += body_.size() > 1 ? ",\n  \"" : "\n  \"";
    body_ += key;
    body_ += "\": ";
    return body_;
  }
  std::string body_ = "{";
};

// Each of the kRankingRows entries becomes an object with name, score and stage, and the entries
// are joined by ", ".
std::string RankingJson(const Game& g) {
  std::string out = "[";
  for (int row = 0; row < kRankingRows; ++row) {
    const RankEntry& r = g.ranking[row];
    if (row > 0) out += ", ";
    out += "{\"name\": " + JsonWriter::Text(r.name, sizeof r.name) +
           ", \"score\": " + std::to_string(r.score) + ", \"stage\": " + std::to_string(r.stage) +
           "}";
  }
  return out + "]";
}

// Only the value of each setting is kept, in row order.
std::string SettingsJson(const Game& g) {
  std::string out = "[";
  for (int row = 0; row < kSettingCount; ++row) {
    if (row > 0) out += ',';
    out += std::to_string(g.settings[row].value);
  }
  return out + "]";
}

}  // namespace

// The frame number comes from the caller and is not read from the game.
std::string GameStateJson(const Game& g, int64_t frame) {
  const Play& p = g.play;
  JsonWriter w;
  w.Int("frame", frame);
  w.Int("scene", g.scene);
  w.Int("stage_no", g.stage_no);
  w.Int("score", g.score);
  w.Int("retry_count", g.retry_count);
  w.Int("story_part", g.story_part);
  w.Int("memory_mode", g.memory_mode);
  w.Int("end_counter", p.end_counter);
  w.Int("play_frames", p.play_frames);
  w.Int("ball_x", p.ball_x);
  w.Int("ball_y", p.ball_y);
  w.Double("ball_vx", p.ball_vx);
  w.Double("ball_vy", p.ball_vy);
  w.Int("ball_state", p.ball_state);
  w.Double("ball_speed", p.ball_speed);
  w.Int("paddle_x", p.paddle_x);
  w.Int("paddle_y", p.paddle_y);
  w.Int("paddle_w", p.paddle_w);
  w.Int("paddle_v", p.paddle_v);
  w.Int("paddle_v_max", p.paddle_v_max);
  w.Int("paddle_x_max", p.paddle_x_max);
  w.IntArray("cells", p.cells);
  // Starting from 1 leaves index 0 of keyword_won out of the array.
  w.IntArray("keyword_won", g.keyword_won, 1);
  w.IntArray("clear_flags", g.clear_flags);
  w.Int("cleared_count", g.cleared_count);
  w.Raw("settings", SettingsJson(g));
  w.Raw("ranking", RankingJson(g));
  w.Int("bgm_playing", g.bgm_playing);
  w.Int("fade_a", g.fade_a);
  w.Int("fade_b", g.fade_b);
  w.Int("menu_cursor", g.title.menu_cursor);
  w.Int("page", g.story.page);
  w.Int("page_alpha", g.story.page_alpha);
  w.Int("page_timer", g.story.page_timer);
  w.Int("bonus_block_time", p.bonus_block_time);
  w.Int("bonus_block_cell", p.bonus_block_cell);
  w.Int("bonus_block_placed", p.bonus_block_placed);
  w.Int("catch_count", p.catch_count);
  w.Int("earth_hits", p.earth_hits);
  w.Int("bonus_block_hit", p.bonus_block_hit);
  w.Int("moons6_count", p.moons6_count);
  w.Int("moon_waves", p.moon_waves);
  w.IntArray("moon_order", p.moon_order);
  w.Int("moon_order_error", p.moon_order_error);
  w.Int("approach_frame", p.approach_frame);
  w.Double("sun_zoom", p.sun_zoom);
  w.Int("use_backdrop6", p.use_backdrop6);
  w.Int("bonus_label_on", p.bonus_label_on);
  w.Int("pop_high", p.pop_high);
  w.Int("pop_low", p.pop_low);
  w.Double("moon_x", p.moon_x);
  w.Double("moon_y", p.moon_y);
  // -- play update: motion, hits, stage rules --
  w.Int("hits_this_frame", p.hits_this_frame);
  w.Int("top_face_hits", p.top_face_hits);
  w.Int("bottom_face_hits", p.bottom_face_hits);
  w.Int("left_face_hits", p.left_face_hits);
  w.Int("right_face_hits", p.right_face_hits);
  w.Int("sun_flip_frames", p.sun_flip_frames);
  w.Int("wander_frames", p.wander_frames);
  w.Int("active_cell", p.active_cell);
  // -- play drawing, stage card, info panel --
  w.Int("ball_frame", p.ball_frame);
  w.Int("ball_frame_timer", p.ball_frame_timer);
  w.Int("bonus_label_frames", p.bonus_label_frames);
  w.Int("sun_storm", p.sun_storm);
  // -- stage end, retry, progression, population --
  w.Int("stage_result", p.stage_result);
  w.Int("pop_tick_frames", p.pop_tick_frames);
  w.Int("pop_tick_count", p.pop_tick_count);
  // -- ranking and name input --
  w.Int("new_entry_pending", g.rank.new_entry_pending);
  w.Int("new_entry_row", g.rank.new_entry_row);
  w.Int("ranking_unsaved", g.rank.ranking_unsaved);
  // The name goes through Text, so a full buffer without a NUL is still cut at its size.
  w.Raw("name_buffer", JsonWriter::Text(g.rank.name_buffer, sizeof g.rank.name_buffer));
  w.Int("name_pos", g.rank.name_pos);
  w.Int("name_char_index", g.rank.name_char_index);
  w.Int("name_cursor_x", g.rank.name_cursor_x);
  w.Int("name_cursor_y", g.rank.name_cursor_y);
  // -- config screen --
  w.Int("config_cursor", g.config.config_cursor);
  // -- memory list --
  w.Int("memory_cursor", g.memory.memory_cursor);
  return w.Finish();
}
