// One frame of play: the paddle, then the ball, then the stage's own rule. The
// steps run in this fixed order in every play frame, also while a lost ball
// waits and while a cleared stage counts down.
#include "game/play/collision.h"
#include "game/play/paddle_ball.h"
#include "game/play/play_scene.h"
#include "game/play/population.h"
#include "game/play/stage_rules.h"
#include "game/play/stages.h"
#include "kit/kit.h"

namespace {

void ClearFrameHitCounters(Play& p) {
  p.hits_this_frame = 0;
  p.top_face_hits = 0;
  p.bottom_face_hits = 0;
  p.left_face_hits = 0;
  p.right_face_hits = 0;
}

// The bonus stages whose target is checked before the ball moves; a won
// stage empties the grid, and the stage end follows as for any cleared grid.
void RunFlyingStageHook(Game& g) {
  bool won = false;
  switch (g.stage_no) {
    case kMoons6Stage:
      RemoveStage27Twos(g);
      break;
    case kMoons5Stage:
      won = NextMoonWave(g);
      break;
    case kMoons1Stage:
      won = CheckMoonOrder(g);
      break;
    default:
      break;
  }
  if (won) {
    for (int32_t& cell : g.play.cells) cell = 0;
  }
}

void FlyBall(Game& g) {
  RunFlyingStageHook(g);
  MoveBall(g);
  if (g.stage_no == kMoonStage) {
    BounceOffMoon(g);
  } else {
    CollideBlocks(g);
  }
  // A wall ends the ball's tests for this frame, and so does the paddle.
  if (TestWalls(g)) return;
  if (TestPaddle(g)) return;
  TestBottom(g);
}

void RunEveryFrameStageRule(Game& g) {
  switch (g.stage_no) {
    case kSunStage:
      FlipSunCells(g);
      break;
    case kEarthStage:
      TickPopulation(g);
      break;
    case kMoons3Stage:
      MoveActiveCell(g);
      break;
    default:
      break;
  }
}

}  // namespace

void UpdatePlay(Game& g) {
  Play& p = g.play;
  ClearFrameHitCounters(p);
  MovePaddle(g);
  switch (p.ball_state) {
    case 0:
      if (KeyPressed(g, kKeySpace)) p.ball_state = 1;
      KeepBallOnPaddle(g);
      break;
    case 1:
      LaunchBall(g);
      break;
    case 2:
      FlyBall(g);
      break;
    default:
      break;
  }
  // The play clock runs during the stage-end countdown and stops while a lost
  // ball waits for R or Q.
  if (p.end_counter <= 0) p.play_frames += 1;
  RunEveryFrameStageRule(g);
}
