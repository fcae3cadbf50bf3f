// The paddle under the arrow keys and the ball's flight: launch, whole-pixel
// moves, and the walls, paddle and bottom edge it meets.
#pragma once

#include "game/core/game.h"

// A velocity as whole pixels: half away from zero, so 2.5 moves 3 and -2.5 moves -3.
int32_t RoundHalfAway(double v);

// Speeds the paddle up or down by the arrow keys and moves it within the field.
void MovePaddle(Game& g);
// A ball on the paddle slides with the paddle's velocity, within its own limits.
void KeepBallOnPaddle(Game& g);
// Draws a random upward angle and sets the velocity from the ball's speed;
// starts the stage's tune if it is not already playing.
void LaunchBall(Game& g);
// One frame of flight; a ball that has almost stopped rising or falling is
// sent upwards so it never travels level for ever.
void MoveBall(Game& g);
// Each returns whether the ball touched it; at most one wall is handled a frame.
bool TestWalls(Game& g);
bool TestPaddle(Game& g);
// A ball below the field counts on end_counter.
void TestBottom(Game& g);
