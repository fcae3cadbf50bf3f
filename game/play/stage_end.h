// What follows a lost ball or a cleared grid: the overlay, retry or quit, the
// stage's result, the clear flags and the next stage of the chain.
#pragma once

#include "game/core/game.h"

// end_counter above 0 counts the frames of a lost ball on a planet stage;
// from this count on R and Q are accepted.
constexpr int kLostBallKeysFrom = 30;
// The stage ends in the frame in which the countdown reaches this.
constexpr int kStageEndCount = -20;

// The play drawing's last step, once per play frame: counts down a cleared
// stage, draws the lost-ball prompt or the result over the field, and carries
// out a retry, the end of the game or the end of the stage.
void HandleStageEnd(Game& g);

// The end of a stage, in the frame the countdown reaches -20: the result
// effect and bonuses, the clear flags, the next stage, the wait for a key, and
// the hand-over to a story part, the title or the next stage's first frame.
void FinishStage(Game& g);
