// Stage numbers the play code names: 1-11 the planets from pluto to the sun,
// 12 once the chain has passed the sun, 21-28 the bonus stages (stage - 20 is
// their planet).
#pragma once

constexpr int kPlutoStage = 1;
constexpr int kSaturnStage = 4;
constexpr int kMarsStage = 7;
constexpr int kEarthStage = 8;
constexpr int kSunStage = 11;
constexpr int kPastTheSun = 12;
constexpr int kMoons1Stage = 21;  // the first bonus stage
constexpr int kMoons2Stage = 22;
constexpr int kMoons3Stage = 23;
constexpr int kMoons4Stage = 24;
constexpr int kMoons5Stage = 25;
constexpr int kMoons6Stage = 27;
constexpr int kMoonStage = 28;  // the earth's moon

inline bool IsBonusStage(int stage) {
  return stage > 20;
}
