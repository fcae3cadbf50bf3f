#include "game/play/keywords.h"

#include "game/core/settings.h"

namespace {

constexpr int kFramesPerSecond = 60;

// Jupiter asks the ball to have gained 1.6 pixels a frame over the speed
// setting. The sum is formed in double precision with 1.4 as a float, as the
// keyword has always been judged, so that exactly 17 top-wall bounces (16 at
// the speed settings 7 and 8) are enough.
bool JupiterFastEnough(const Game& g) {
  const double needed = (static_cast<double>(SpeedSetting(g)) + static_cast<double>(1.4f)) + 0.2;
  return static_cast<double>(g.play.ball_speed) >= needed;
}

}  // namespace

bool PlanetHasKeyword(int planet) {
  return (planet >= 1 && planet <= 5) || planet == 7 || planet == 8;
}

bool KeywordMet(const Game& g, int planet) {
  const Play& p = g.play;
  switch (planet) {
    case 1:  // pluto: never retried
      return g.retry_count == 0;
    case 2:  // neptune
      return g.score > 5000;
    case 3:  // uranus: within the first minute, the countdown's frames included
      return p.play_frames / kFramesPerSecond <= 59;
    case 4:  // saturn: the timed bonus block was hit
      return p.bonus_block_hit == 1;
    case 5:  // jupiter
      return JupiterFastEnough(g);
    case 7:  // mars: the ball caught with DOWN
      return p.catch_count >= 10;
    case 8:  // the earth: its counting cells
      return p.earth_hits > 300;
    default:
      return false;
  }
}

bool KeywordOpensBonusStage(const Game& g, int planet) {
  // keyword_won has entries only for the planets, so the planet is checked first.
  return PlanetHasKeyword(planet) && g.keyword_won[planet] == 0 && KeywordMet(g, planet);
}
