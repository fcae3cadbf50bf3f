// What the flying ball does to the cells and what the cells do to the ball:
// hits, points and sounds, the turn off a cell's face or corner, and the
// earth's moon, which is a circle rather than cells.
#pragma once

#include "game/core/game.h"

// Tests every cell in index order against the ball, lowers the ones it
// touches, scores them and turns the ball. Stops at once when a hit sends the
// ball out of the field.
void CollideBlocks(Game& g);
// One of the ball's four corner points lies strictly inside cell i.
bool BallHitsCell(const Game& g, int i);
// Turns the ball off cell i by the face its middle meets, else by the corner
// it cuts, within the limits of one frame.
void ReflectOffCell(Game& g, int i);
// Stage 28: the ball against the moon in cell 0's size; a contact shrinks it.
void BounceOffMoon(Game& g);
