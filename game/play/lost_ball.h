// A lost ball on a planet stage: R puts a new ball on the paddle, Q gives up
// the game (or the replay).
#pragma once

#include "game/core/game.h"

// The paddle a retry gives on the stages before venus, by the retry count
// after the retry: it grows with the player's misfortune.
struct RetryPaddle {
  int picture;  // "画像/paddle/NN.png", 1-11
  int width;
  int x_max;
  int x;
};
RetryPaddle PaddleForRetries(int retry_count);

// Counts the retry, gives the paddle of the new count (loading its picture
// again) before venus, or recentres the paddle from venus on, and puts the ball
// back on it. The grid, score, clock and the stage's tune stay as they are.
void RetryAfterLostBall(Game& g);

// Stops the stage's tune, reads the ranking file and goes to the ranking's
// fade-in, or, in a replay, back to the memory list.
void QuitAfterLostBall(Game& g);
