#include "game/play/stage_card.h"

#include "game/play/info_panel.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"

namespace {

constexpr int kSaturn = 4;
constexpr int kMars = 7;
constexpr int kMercury = 10;
constexpr int kSun = 11;

// Every planet's chosen point is drawn at the same spot of the screen, so
// pictures of any size grow and shrink about it.
constexpr int kCardX = 303;
constexpr int kCardY = 204;
struct Pivot {
  int x, y;
};
constexpr Pivot kPlanetPivot = {230, 396};
constexpr Pivot kSaturnPivot = {250, 396};  // the rings sit the planet off centre
constexpr Pivot kSunPivot = {499, 499};

void DrawPlanet(const Game& g, int planet, Pivot pivot, double scale) {
  if (planet == kNoPlanet) return;
  DrawImageAboutPivot(kCardX, kCardY, pivot.x, pivot.y, scale, 0.0, g.assets.stage_bg[planet], 1);
}

void DrawSun(const Game& g, double scale) {
  DrawPlanet(g, kSun, kSunPivot, scale);
}

// From mars inwards the sun stands on the card behind the planet.
bool NearTheSun(int planet) {
  return planet >= kMars && planet <= kMercury;
}

// One frame of the approach: the old planet grows to twice its size as it is
// passed, the new one grows from nothing to its own size.
void DrawApproach(Game& g, int incoming, int outgoing) {
  Play& p = g.play;
  const int t = p.approach_frame;
  const double grow = t / 500.0;
  if (NearTheSun(incoming)) DrawSun(g, p.sun_zoom + t / 5000.0);
  if (outgoing == kSaturn) {
    DrawPlanet(g, outgoing, kSaturnPivot, 1.0 + grow);
    DrawPlanet(g, incoming, kPlanetPivot, grow);
  } else if (incoming == kSaturn) {
    DrawPlanet(g, outgoing, kPlanetPivot, 1.0 + grow);
    DrawPlanet(g, incoming, kSaturnPivot, grow);
  } else if (incoming == kSun) {
    // Mercury is not seen going: the sun fills the card.
    DrawSun(g, p.sun_zoom + grow);
  } else {
    DrawPlanet(g, outgoing, kPlanetPivot, 1.0 + grow);
    DrawPlanet(g, incoming, kPlanetPivot, grow);
  }

  const int next = t + 1;
  p.approach_frame = next;
  if (next > kApproachFrames) {
    // The sun keeps the size it reached, so it grows stage by stage.
    if (NearTheSun(incoming)) p.sun_zoom += next / 5000.0;
    if (incoming == kSun) p.sun_zoom += next / 500.0;
    p.approach_frame = 0;
  }
  DrawDetailText(g, 554, 350, "data");
  DrawDetailText(g, 538, 370, "loading_");
}

}  // namespace

int PlanetOfStage(int stage) {
  const bool has_picture = stage >= 1 && stage <= kSun && stage != 6;
  return has_picture ? stage : kNoPlanet;
}

CardPlanets StageCardPlanets(const Game& g) {
  const int stage = g.stage_no;
  if (stage > 20) return {kNoPlanet, PlanetOfStage(stage - 20)};
  const int outgoing = g.play.use_backdrop6 == 1 ? kNoPlanet : PlanetOfStage(stage - 1);
  return {PlanetOfStage(stage), outgoing};
}

void DrawStageCard(Game& g, int incoming, int outgoing) {
  Play& p = g.play;
  if (p.approach_frame > 0) {
    DrawApproach(g, incoming, outgoing);
    return;
  }
  // The storm rises once the sun's card has settled and never calms again. A
  // planet's settled card means the next approach no longer starts from the
  // empty backdrop a bonus stage left.
  if (g.stage_no == kSun) p.sun_storm = 1;
  if (g.stage_no < 20) p.use_backdrop6 = 0;
  DrawPlanetBackdrop(g, incoming);
  DrawStageInfo(g);
}

void DrawPlanetBackdrop(const Game& g, int planet) {
  if (planet == kNoPlanet) return;
  if (planet == kSaturn) {
    DrawPlanet(g, planet, kSaturnPivot, 1.0);
  } else if (planet != kSun) {
    DrawPlanet(g, planet, kPlanetPivot, 1.0);
  }
  if (NearTheSun(planet) || planet == kSun) DrawSun(g, g.play.sun_zoom);
}
