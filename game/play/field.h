// The play field's measures: the ball, the paddle and where a stage puts them.
#pragma once

constexpr int kFieldRight = 479;  // the field is x 160 to 479
constexpr int kFieldMiddleX = 320;
constexpr int kBallSize = 13;
constexpr int kBallMiddle = 6;  // the ball's middle pixel row and column
constexpr int kPaddleY = 420;   // the paddle's top, on every stage
// The ball rests here, its middle over the middle of a centred paddle.
constexpr int kBallStartX = 314;
constexpr int kBallStartY = 407;
