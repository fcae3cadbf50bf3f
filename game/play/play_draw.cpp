// The play screen, back to front, one frame; its last step ends a ball or a stage.
#include "game/play/block_pictures.h"
#include "game/play/play_scene.h"
#include "game/play/stage_card.h"
#include "game/play/stage_end.h"
#include "game/play/stage_rules.h"
#include "game/play/stages.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"

namespace {

constexpr int kBonusBlockValue = 101;
// The timed bonus block stays five seconds from the start of its due second.
constexpr int kBonusBlockShowFrames = 300;
// The bonus-stage label stands in the field this long, then moves to the panel.
constexpr int kBonusLabelFieldFrames = 120;
// From this many retries on, the heroine is no longer seen.
constexpr int kHeroineRetryLimit = 30;
// Right-aligned HUD values: the units digit's left edge.
constexpr int kHudValueX = 126;

void DrawStormAndCover(const Game& g) {
  const Assets& a = g.assets;
  if (g.stage_no == kSunStage && g.play.sun_storm == 1) DrawImageAt(0, 0, a.sandstorm_image, 1);
  SetBlendMode(kBlendAlpha, 60);
  DrawImageAt(160, 0, a.cover_image, 1);
  SetBlendMode(kBlendNone, 0);
}

// The earth's moon shrinks with every hit; its size lives in cell 0.
void DrawMoon(const Game& g) {
  const Play& p = g.play;
  const int size = p.cells[0];
  if (g.stage_no != kMoonStage || size <= 0 || size > 10) return;
  DrawImageRotated(static_cast<int>(p.moon_x), static_cast<int>(p.moon_y), size / 10.0, 0.0,
                   g.assets.moon_images[size], 1);
}

// The ball turns faster the faster it flies: a new frame every 100 - s frames,
// s being ten times the speed, truncated.
void DrawBall(Game& g) {
  Play& p = g.play;
  if (p.ball_frame < 0 || p.ball_frame > 2) p.ball_frame = 0;
  DrawImageAt(p.ball_x, p.ball_y, g.assets.ball_images[p.ball_frame], 1);
  const int s = static_cast<int>(static_cast<double>(p.ball_speed) * 10.0);
  p.ball_frame_timer += 1;
  if (p.ball_frame_timer > 99 - s) {
    p.ball_frame = (p.ball_frame + 1) % 3;
    p.ball_frame_timer = 0;
  }
}

void DrawHud(const Game& g, int time_s) {
  DrawSystemFont01Text(g, 36, 20, "time");
  DrawSystemNumber(g, kHudValueX, 65, time_s);
  DrawSystemFont01Text(g, 6, 150, "score");
  DrawSystemNumber(g, kHudValueX, 195, g.score);
  DrawSystemFont01Text(g, 6, 280, "retry");
  DrawSystemNumber(g, kHudValueX, 325, g.retry_count);
}

// The heroine changes her picture once the timed bonus block's moment has come;
// a bonus stage has no such moment, so she shows the second one throughout.
void DrawHeroine(const Game& g, int time_s) {
  if (g.retry_count >= kHeroineRetryLimit) return;
  if (time_s * 60 < g.play.bonus_block_time) {
    DrawImageAt(118, 422, g.assets.heroine_image, 1);
  } else {
    DrawImageAt(117, 417, g.assets.heroine2_image, 1);
  }
}

void DrawTimedBonusBlock(Game& g, int time_s) {
  PlaceTimedBonusBlock(g, time_s);
  const Play& p = g.play;
  const int cell = p.bonus_block_cell;
  if (cell < 0 || cell >= kCellCount) return;
  if (p.cells[cell] == kBonusBlockValue &&
      time_s * 60 < p.bonus_block_time + kBonusBlockShowFrames) {
    DrawImageAt(p.cell_x[cell], p.cell_y[cell], g.assets.block_pictures[kBonusBlockPicture], 1);
  }
}

void DrawBonusLabel(Game& g) {
  Play& p = g.play;
  if (g.stage_no <= 20 || p.bonus_label_on != 1) return;
  if (p.bonus_label_frames < kBonusLabelFieldFrames) {
    DrawImageAt(246, 130, g.assets.bonus_label_image, 1);
    p.bonus_label_frames += 1;
  } else {
    DrawImageAt(488, 21, g.assets.bonus_label_image, 1);
  }
}

}  // namespace

void DrawPlay(Game& g) {
  const Assets& a = g.assets;
  const Play& p = g.play;
  const int time_s = p.play_frames / 60;

  DrawImageAt(0, 0, a.back_image, 0);
  const CardPlanets planets = StageCardPlanets(g);
  DrawStageCard(g, planets.incoming, planets.outgoing);
  DrawStormAndCover(g);
  DrawMoon(g);
  DrawBall(g);
  DrawImageAt(0, 0, a.mask_image, 1);
  DrawImageAt(p.paddle_x, p.paddle_y, a.paddle_image, 1);
  DrawHud(g, time_s);
  DrawHeroine(g, time_s);
  DrawBlocks(g);
  DrawTimedBonusBlock(g, time_s);
  DrawBonusLabel(g);
  HandleStageEnd(g);
}
