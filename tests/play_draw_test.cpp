// One play frame's drawing through the kit's journal: the order of its layers,
// the ball's animation, the HUD, the heroine, the moon, the timed bonus block
// and the bonus-stage label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distinct_handles.h"
#include "game/play/block_pictures.h"
#include "game/play/play_scene.h"
#include "game/play/stage_card.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"
#include "support/runner.h"

namespace {

// Scans the first `cells` entries of a picture sheet for `handle`; with zero cells it returns
// false without reading the sheet.
bool InSheet(const int* sheet, int cells, int handle) {
  for (int i = 0; i < cells; ++i) {
    if (sheet[i] == handle) return true;
  }
  return false;
}

// Each test gets a fresh fixture, but a test's own loop does not reset it. Play state set in one
// case therefore carries into the next unless that case overwrites it. Layer tells pictures apart
// by handle alone, so two assets sharing a handle would both get the label of whichever check
// comes first.
class PlayDrawing : public testing::Test {
 protected:
  // A pluto stage in play: a few blocks, the ball resting on the paddle.
  void SetUp() override {
    StartGame(g);
    GiveDistinctHandles(g);
    // Assigned after GiveDistinctHandles, so it replaces whatever handle that call gave the
    // paddle; the paddle test then looks for exactly one draw with this value.
    g.assets.paddle_image = 60000;
    g.scene = kScenePlay;
    g.stage_no = 1;
    Play& p = g.play;
    // Every cell is cleared first so that only cell 3 holds a block. This matters because cell 0
    // doubles as the moon's size on stage 28, and cell 40 as the bonus block's slot.
    for (int32_t& v : p.cells) v = 0;
    p.cells[3] = 2;
    // The ball's bottom, 407 plus the 13-pixel ball, meets the paddle's top at y 420.
    p.ball_x = 314;
    p.ball_y = 407;
    p.ball_speed = 6.0f;
    p.paddle_x = 295;
    p.paddle_y = 420;
    // Play starts at frame 0, well before this due frame of 6000. The heroine therefore keeps her
    // first picture and no timed bonus block shows unless a case moves play_frames up to 6000.
    p.bonus_block_time = 6000;
    p.bonus_block_cell = 40;
  }

  void Draw() {
    // Clearing first leaves the journal holding only this one DrawPlay's calls, which is all that
    // Layers, DrawsOf and the lambdas below read.
    ProbeClearJournals();
    DrawPlay(g);
  }

  // What a draw call shows, in words.
  std::string Layer(const DrawCall& c) const {
    const Assets& a = g.assets;
    // Blend and pivot entries are classified before any handle check because their handle field is
    // not a picture. The bonus block is tested before the general block sheet because its picture
    // lies inside that same array.
    if (c.op == DrawOp::Blend) return c.blend_mode == kBlendNone ? "blend off" : "blend";
    if (c.op == DrawOp::AboutPivot) return "planet";
    if (c.handle == a.back_image) return "back";
    if (c.handle == a.sandstorm_image) return "sandstorm";
    if (c.handle == a.cover_image) return "cover";
    // Starts at index 1 and covers indexes 1 to 10, the moon sizes that the moon test draws with
    // moon_images[size].
    if (InSheet(a.moon_images + 1, 10, c.handle)) return "moon";
    if (InSheet(a.ball_images, 3, c.handle)) return "ball";
    if (c.handle == a.mask_image) return "mask";
    if (c.handle == a.paddle_image) return "paddle";
    if (InSheet(a.font_sys1, 50, c.handle) || InSheet(a.font_sys2, 50, c.handle)) return "hud";
    if (InSheet(a.font_detail, 50, c.handle)) return "panel";
    if (c.handle == a.heroine_image) return "heroine";
    if (c.handle == a.heroine2_image) return "heroine2";
    if (c.handle == a.block_pictures[kBonusBlockPicture]) return "bonus block";
    if (InSheet(a.block_pictures, kBlockPictureCount, c.handle)) return "block";
    if (c.handle == a.bonus_label_image) return "bonus label";
    return "other";
  }
  // The layers in draw order, repeats of one layer counted once.
  std::vector<std::string> Layers() const {
    std::vector<std::string> out;
    for (const DrawCall& c : ProbeDrawJournal()) {
      const std::string layer = Layer(c);
      // Only adjacent repeats collapse. Fifty block draws in a row give one "block", but a layer
      // that comes back after another one is listed again.
      if (out.empty() || out.back() != layer) out.push_back(layer);
    }
    return out;
  }
  std::vector<DrawCall> DrawsOf(int handle) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : ProbeDrawJournal()) {
      // Blend entries are skipped so their handle field can never be mistaken for a picture draw.
      if (c.op != DrawOp::Blend && c.handle == handle) out.push_back(c);
    }
    return out;
  }

  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
};

TEST_F(PlayDrawing, OneFrameIsPaintedFromBackToFront) {
  struct Case {
    const char* what;
    int stage;
    std::vector<std::string> layers;
  };
  // The cases run in order on one Game. Stage 28 inherits stage 11's sun_storm, play_frames and
  // cell 40, yet it shows no sandstorm and no timed bonus block, because the storm is tied to the
  // sun and the block to bonus_block_time.
  const std::vector<Case> cases = {
      {"pluto",
       1,
       {"back", "planet", "panel", "blend", "cover", "blend off", "ball", "mask", "paddle", "hud",
        "heroine", "block"}},
      {"the sun in its storm, a bonus block out",
       11,
       {"back", "planet", "panel", "sandstorm", "blend", "cover", "blend off", "ball", "mask",
        "paddle", "hud", "heroine2", "block", "bonus block"}},
      {"the earth's moon",
       28,
       {"back", "panel", "blend", "cover", "blend off", "moon", "ball", "mask", "paddle", "hud",
        "heroine2", "bonus label"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.stage_no = c.stage;
    Play& p = g.play;
    // Setting play_frames equal to bonus_block_time 6000 reaches the due frame. Cell 40 holding
    // 101 with the placed flag makes the bonus block appear, and the heroine switches to her
    // second picture.
    if (c.stage == 11) {
      p.sun_storm = 1;
      p.play_frames = 6000;
      p.cells[40] = 101;
      p.bonus_block_placed = 1;
    }
    if (c.stage == 28) {
      // Gives the moon size 7. A bonus_block_time of -1 means no timed block and the second
      // heroine from the start, and bonus_label_on adds the label as the last layer.
      p.cells[0] = 7;
      p.bonus_block_time = -1;
      p.bonus_label_on = 1;
    }
    Draw();
    EXPECT_EQ(Layers(), c.layers);
  }
}

TEST_F(PlayDrawing, TheBackIsOpaqueAndTheFieldCoverFaint) {
  Draw();
  const std::vector<DrawCall> back = DrawsOf(g.assets.back_image);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].use_alpha, 0);
  EXPECT_EQ(back[0].x, 0);
  const std::vector<DrawCall> cover = DrawsOf(g.assets.cover_image);
  ASSERT_EQ(cover.size(), 1u);
  // The field cover starts at x 160, the field's left edge, and is alpha-blended at 60 over the
  // opaque back.
  EXPECT_EQ(cover[0].x, 160);
  EXPECT_EQ(cover[0].y, 0);
  EXPECT_EQ(cover[0].blend_mode, kBlendAlpha);
  EXPECT_EQ(cover[0].blend_param, 60);
  EXPECT_EQ(DrawsOf(g.assets.mask_image).at(0).blend_mode, kBlendNone);
  const std::vector<DrawCall> paddle = DrawsOf(g.assets.paddle_image);
  ASSERT_EQ(paddle.size(), 1u);
  EXPECT_EQ(paddle[0].x, 295);
  EXPECT_EQ(paddle[0].y, 420);
}

// Frames between two changes of the ball's picture at a speed.
TEST_F(PlayDrawing, TheBallTurnsFasterTheFasterItFlies) {
  struct Case {
    const char* what;
    float speed;
    int period;
  };
  const float speed_up = 0.1f;
  // The speeds that include speed-ups are built by float addition, so these periods fix where
  // rounding falls. For example, 6.0 plus one 0.1 still gives 40, while a second 0.1 drops the
  // period to 39.
  const Case cases[] = {
      {"5.0", 5.0f, 50},
      {"6.0", 6.0f, 40},
      {"6.0 after one speed-up", 6.0f + speed_up, 40},
      {"6.0 after two", 6.0f + speed_up + speed_up, 39},
      {"8.0", 8.0f, 20},
      {"8.0 after one", 8.0f + speed_up, 19},
      {"9.9", 9.9f, 2},
      {"10.0", 10.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.play.ball_speed = c.speed;
    g.play.ball_frame = 0;
    g.play.ball_frame_timer = 0;
    // Over four turns the picture runs 0, 1, 2, 0. It holds for period minus one draws and changes
    // on the period-th draw, which also resets the timer. At period 40, draws 1 to 39 show frame 0
    // and draw 40 shows frame 1. At period 1 the inner loop is empty, so the picture changes on
    // every draw.
    for (int turn = 1; turn <= 4; ++turn) {
      for (int frame = 1; frame < c.period; ++frame) {
        Draw();
        ASSERT_EQ(g.play.ball_frame, (turn - 1) % 3) << "turn " << turn << " frame " << frame;
      }
      Draw();
      ASSERT_EQ(g.play.ball_frame, turn % 3) << "turn " << turn;
      ASSERT_EQ(g.play.ball_frame_timer, 0);
    }
  }
}

TEST_F(PlayDrawing, TheBallIsDrawnWhereverItIsWithTheFrameItHasReached) {
  // The sheet picture is chosen by ball_frame alone, here ball_images[2], and the position is not
  // clipped to the screen.
  g.play.ball_frame = 2;
  g.play.ball_x = -200;  // parked off the screen after a lost ball
  g.play.ball_y = 33;
  Draw();
  const std::vector<DrawCall> ball = DrawsOf(g.assets.ball_images[2]);
  ASSERT_EQ(ball.size(), 1u);
  EXPECT_EQ(ball[0].x, -200);
  EXPECT_EQ(ball[0].y, 33);
  EXPECT_EQ(ball[0].use_alpha, 1);
}

TEST_F(PlayDrawing, TheHudShowsWholeSecondsScoreAndRetriesRightAligned) {
  struct Case {
    int play_frames;
    int score;
    int retries;
    int time_units;
  };
  // Time digits count whole seconds at 60 frames each. At 7199 frames that is 119 seconds, so the
  // units digit is 9 and the tens digit is 7199/600 = 11, mod 10 = 1. A tens digit is drawn only
  // once the value reaches 10.
  const Case cases[] = {{59, 0, 0, 0}, {60, 1234, 7, 1}, {7199, 5, 12, 9}};
  for (const Case& c : cases) {
    g.play.play_frames = c.play_frames;
    g.score = c.score;
    g.retry_count = c.retries;
    Draw();
    // Digits are cells 35 to 44 of the second system sheet.
    auto digit_at = [&](int x, int y) {
      for (const DrawCall& d : ProbeDrawJournal()) {
        if (d.op == DrawOp::At && d.x == x && d.y == y) {
          for (int n = 0; n < 10; ++n) {
            if (d.handle == g.assets.font_sys2[35 + n]) return n;
          }
        }
      }
      return -1;
    };
    SCOPED_TRACE(testing::Message() << "play_frames " << c.play_frames);
    // Units sit at x 126 and tens at 96, 30 pixels apart. The three rows lie at y 65, 195 and 325,
    // each 45 below its label.
    EXPECT_EQ(digit_at(126, 65), c.time_units);
    EXPECT_EQ(digit_at(126, 195), c.score % 10);
    EXPECT_EQ(digit_at(126, 325), c.retries % 10);
    EXPECT_EQ(digit_at(96, 195), c.score >= 10 ? c.score / 10 % 10 : -1);
    EXPECT_EQ(digit_at(96, 325), c.retries >= 10 ? c.retries / 10 : -1);
    EXPECT_EQ(digit_at(96, 65), c.play_frames >= 600 ? c.play_frames / 600 % 10 : -1);
    // The labels, letter by letter from the first system sheet, 30 pixels apart.
    auto label_at = [&](int x, int y, const char* text) {
      // Each letter goes through SystemGlyphMap into font_sys1 and must be drawn with alpha at its
      // own slot. "time" starting at 36 and "score" at 6 both end at x 126, so the labels
      // right-align like the digits.
      for (int i = 0; text[i] != '\0'; ++i) {
        const int glyph = g.assets.font_sys1[SystemGlyphMap(static_cast<unsigned char>(text[i]))];
        bool drawn = false;
        for (const DrawCall& d : ProbeDrawJournal()) {
          drawn = drawn || (d.op == DrawOp::At && d.handle == glyph && d.x == x + 30 * i &&
                            d.y == y && d.use_alpha == 1);
        }
        if (!drawn) return false;
      }
      return true;
    };
    EXPECT_TRUE(label_at(36, 20, "time"));
    EXPECT_TRUE(label_at(6, 150, "score"));
    EXPECT_TRUE(label_at(6, 280, "retry"));
  }
}

TEST_F(PlayDrawing, TheHeroineChangesAtTheBonusBlocksMomentAndLeavesAt30Retries) {
  struct Case {
    const char* what;
    int retries;
    int play_frames;
    int bonus_block_time;
    const char* shown;  // "heroine", "heroine2" or "none"
  };
  // The switch happens when play_frames reaches bonus_block_time, not the frame before. A time of
  // -1 means the second picture from frame 0, and 30 or more retries hide both pictures.
  const Case cases[] = {
      {"before the moment", 0, 299, 300, "heroine"},
      {"at the moment", 0, 300, 300, "heroine2"},
      {"a second before the moment", 0, 359, 360, "heroine"},
      {"a bonus stage has no moment", 0, 0, -1, "heroine2"},
      {"29 retries", 29, 0, 300, "heroine"},
      {"30 retries", 30, 0, 300, "none"},
      {"30 retries, after the moment", 30, 900, 300, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.retry_count = c.retries;
    g.play.play_frames = c.play_frames;
    g.play.bonus_block_time = c.bonus_block_time;
    Draw();
    const std::vector<DrawCall> first = DrawsOf(g.assets.heroine_image);
    const std::vector<DrawCall> second = DrawsOf(g.assets.heroine2_image);
    const std::string shown = !first.empty() ? "heroine" : !second.empty() ? "heroine2" : "none";
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(first.size() + second.size(), 1u);
    // Packing x*1000+y lets one check cover both coordinates: 118422 is (118, 422).
    for (const DrawCall& d : first) EXPECT_EQ(d.x * 1000 + d.y, 118422) << "at (118, 422)";
    for (const DrawCall& d : second) EXPECT_EQ(d.x * 1000 + d.y, 117417) << "at (117, 417)";
  }
}

TEST_F(PlayDrawing, TheMoonShrinksWithItsSize) {
  struct Case {
    int stage;
    int size;
    double scale;  // 0: not drawn
  };
  // On stage 28 a size from 1 to 10 draws moon_images[size] scaled by size/10. Size 0, a negative
  // size, size 11, or stage 8 draws nothing.
  const Case cases[] = {{28, 10, 1.0}, {28, 5, 0.5}, {28, 1, 0.1}, {28, 0, 0.0},
                        {28, -3, 0.0}, {8, 10, 0.0}, {28, 11, 0.0}};
  g.play.moon_x = 320.9;
  g.play.moon_y = 140.4;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " size " << c.size);
    g.stage_no = c.stage;
    g.play.cells[0] = c.size;
    Draw();
    std::vector<DrawCall> moons;
    for (const DrawCall& d : ProbeDrawJournal()) {
      if (d.op == DrawOp::Rotated) moons.push_back(d);
    }
    if (c.scale == 0.0) {
      EXPECT_TRUE(moons.empty());
      continue;
    }
    ASSERT_EQ(moons.size(), 1u);
    EXPECT_EQ(moons[0].handle, g.assets.moon_images[c.size]);
    EXPECT_EQ(moons[0].scale, c.scale);
    EXPECT_EQ(moons[0].angle, 0.0);
    // The fractional moon position 320.9, 140.4 is drawn at 320, 140, truncated rather than
    // rounded.
    EXPECT_EQ(moons[0].x, 320);
    EXPECT_EQ(moons[0].y, 140);
    EXPECT_EQ(moons[0].use_alpha, 1);
  }
}

TEST_F(PlayDrawing, TheTimedBonusBlockShowsFiveSecondsFromItsDueSecond) {
  struct Case {
    int play_frames;
    int cell_value;
    bool shown;
  };
  g.play.bonus_block_time = 600;
  g.play.bonus_block_placed = 1;
  // The block shows from the due frame 600 up to, but not including, 900, which is 300 frames. It
  // also needs cell 40 to hold 101: 100 or an empty cell hides it.
  const Case cases[] = {{600, 101, true},  {659, 101, true},  {899, 101, true},
                        {900, 101, false}, {700, 100, false}, {700, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "play_frames " << c.play_frames);
    g.play.play_frames = c.play_frames;
    g.play.cells[40] = c.cell_value;
    Draw();
    const std::vector<DrawCall> block = DrawsOf(g.assets.block_pictures[kBonusBlockPicture]);
    ASSERT_EQ(block.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(block[0].x, g.play.cell_x[40]);
      EXPECT_EQ(block[0].y, g.play.cell_y[40]);
    }
  }
}

TEST_F(PlayDrawing, TheBonusLabelStands120FramesInTheFieldThenAtThePanel) {
  // Stage 21 with no timed block. The label counter advances on every draw until it reaches 120,
  // and it stays there.
  g.stage_no = 21;
  g.play.bonus_block_time = -1;
  g.play.bonus_label_on = 1;
  int in_field = 0;
  for (int frame = 1; frame <= 125; ++frame) {
    Draw();
    const std::vector<DrawCall> label = DrawsOf(g.assets.bonus_label_image);
    ASSERT_EQ(label.size(), 1u) << "frame " << frame;
    const bool field = label[0].x == 246 && label[0].y == 130;
    const bool panel = label[0].x == 488 && label[0].y == 21;
    // Draws 1 to 120 place the label in the field at (246, 130); from draw 121 on it sits by the
    // panel at (488, 21).
    ASSERT_TRUE(frame <= 120 ? field : panel) << "frame " << frame;
    in_field += field ? 1 : 0;
  }
  EXPECT_EQ(in_field, 120);
  EXPECT_EQ(g.play.bonus_label_frames, 120);
}

TEST_F(PlayDrawing, NoBonusLabelOnAPlanetOrOnceItIsOff) {
  g.play.bonus_label_on = 1;
  // On stage 5 the label stays hidden even when switched on, and its counter does not start.
  g.stage_no = 5;
  Draw();
  EXPECT_TRUE(DrawsOf(g.assets.bonus_label_image).empty());
  EXPECT_EQ(g.play.bonus_label_frames, 0);
  g.stage_no = 22;
  g.play.bonus_label_on = 0;
  Draw();
  EXPECT_TRUE(DrawsOf(g.assets.bonus_label_image).empty());
}

TEST_F(PlayDrawing, TheSandstormFollowsTheSunsFirstStaticCard) {
  g.stage_no = 11;
  // At the last approach frame the storm flag is still 0. It turns on, and the sandstorm first
  // draws, only on the draw after that.
  g.play.approach_frame = kApproachFrames;
  Draw();
  EXPECT_TRUE(DrawsOf(g.assets.sandstorm_image).empty()) << "the approach does not start it";
  EXPECT_EQ(g.play.sun_storm, 0);
  Draw();
  EXPECT_EQ(g.play.sun_storm, 1);
  EXPECT_EQ(DrawsOf(g.assets.sandstorm_image).size(), 1u) << "from the first static frame";
  // sun_storm stays 1 here, yet stage 10 draws no storm.
  g.stage_no = 10;
  Draw();
  EXPECT_TRUE(DrawsOf(g.assets.sandstorm_image).empty()) << "only on the sun";
}

// A new game through the headless runner: the title, "start", the opening
// skipped page by page with RETURN, then 100 frames of play on pluto.
TEST(PlayDrawingRun, TheBallTurnsEvery40FramesAtTheBuiltInSpeedFromTheFirstPlayFrame) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  // The first-frame snapshot counts as play frame 1, and 99 more idle frames make 100. The picture
  // turns at frames 40 and 80, which leaves frame 2 with the timer at 100 - 80 = 20.
  const std::string script = ScriptToFirstPlayFrame() +
                             "state first_play_frame.json\n"
                             "idle 99\n"
                             "state play.json\n";
  ASSERT_EQ(RunHeadless(dir.path(), script).exit_code, 0);
  const std::string first = ReadText(dir.path() + "/first_play_frame.json");
  ASSERT_EQ(JsonInt(first, "scene"), 2);
  EXPECT_EQ(JsonInt(first, "ball_frame"), 0);
  EXPECT_EQ(JsonInt(first, "ball_frame_timer"), 1);
  const std::string play = ReadText(dir.path() + "/play.json");
  ASSERT_EQ(JsonInt(play, "scene"), 2);
  EXPECT_EQ(JsonInt(play, "ball_frame"), 2) << "turned at the 40th and the 80th frame";
  EXPECT_EQ(JsonInt(play, "ball_frame_timer"), 20);
  EXPECT_EQ(JsonInt(play, "approach_frame"), 0);
  EXPECT_EQ(JsonInt(play, "sun_storm"), 0);
  EXPECT_EQ(JsonInt(play, "bonus_label_frames"), 0);
}

}  // namespace
