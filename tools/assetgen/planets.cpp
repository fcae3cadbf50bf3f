// The stage card's planet pictures, the sun and the ten sizes of the moon.
// Planets stand on a 460 x 792 canvas (saturn 500 x 792) centred on their
// pivot, so they zoom about their own centre behind the field. The sun is a
// 500 x 500 picture whose pivot is its bottom-right corner: it grows up and to
// the left, lighting the planets from there.
#include <cmath>
#include <string>

#include "png_writer.h"
#include "space_scenery.h"
#include "tasks.h"

namespace assetgen {

namespace {

Image PlanetCard(PlanetKind kind, float radius, float spin) {
  Image img(460, 792);
  DrawPlanet(img, kind, 230, 396, radius, spin);
  if (kind == PlanetKind::Uranus) {
    // Its faint rings stand almost upright.
    FillShape(
        img, 230 - radius * 0.5f, 396 - radius * 1.7f, 230 + radius * 0.5f, 396 + radius * 1.7f,
        [&](float x, float y) {
          float d = std::hypot((x - 230) / 0.28f, y - 396);
          bool hidden = x > 230 && std::hypot(x - 230, y - 396) < radius;
          if (hidden) return 1.0f;
          return std::fabs(d - radius * 1.55f) - 1.2f;
        },
        [&](float, float) { return WithAlpha(Hex(0xd8ffff), 0.45f); });
  }
  return img;
}

Image SaturnCard() {
  Image img(500, 792);
  const float r = 118;
  DrawRings(img, 250, 396, r, false);
  DrawPlanet(img, PlanetKind::Saturn, 250, 396, r);
  DrawRings(img, 250, 396, r, true);
  return img;
}

Image SunCard() {
  Image img(500, 500);
  // The disc sits towards the pivot corner; its glow fades out before the
  // picture's edges, so no straight edge shows however large it is drawn.
  Glow(img, 340, 340, 159, WithAlpha(Hex(0xff9a3a), 0.75f));
  DrawSun(img, 340, 340, 126, 32);
  return img;
}

Image Moon(int size) {
  Image img(200, 200);
  DrawPlanet(img, PlanetKind::Moon, 100, 100, 99.5f, 0.3f);
  // Each contact leaves a crack: smaller moons show more of them.
  int cracks = 10 - size;
  for (int i = 0; i < cracks; ++i) {
    float a = i * 2.39996f + 0.4f;
    float x = 100 + 20 * std::cos(a), y = 100 + 20 * std::sin(a);
    float len = 45 + 8 * (i % 3);
    float bend = 0.35f * ((i % 2) ? 1 : -1);
    float mx = x + len * 0.5f * std::cos(a + bend), my = y + len * 0.5f * std::sin(a + bend);
    float ex = x + len * std::cos(a), ey = y + len * std::sin(a);
    DrawLine(img, x, y, mx, my, 2.2f, WithAlpha(Hex(0x2a2622), 0.75f));
    DrawLine(img, mx, my, ex, ey, 1.6f, WithAlpha(Hex(0x2a2622), 0.7f));
  }
  return img;
}

}  // namespace

void AddPlanetTasks(TaskList& tasks) {
  struct Card {
    const char* path;
    PlanetKind kind;
    float radius, spin;
  };
  static const Card cards[] = {
      {"背景/pluto.png", PlanetKind::Pluto, 112, 0.0f},
      {"背景/neptune.png", PlanetKind::Neptune, 150, 0.0f},
      {"背景/uranus.png", PlanetKind::Uranus, 146, 0.0f},
      {"背景/jupiter.png", PlanetKind::Jupiter, 176, 0.0f},
      {"背景/mars.png", PlanetKind::Mars, 128, 0.6f},
      {"背景/earth.png", PlanetKind::Earth, 150, 0.2f},
      {"背景/venus.png", PlanetKind::Venus, 145, 0.0f},
      {"背景/mercury.png", PlanetKind::Mercury, 116, 0.0f},
  };
  for (const Card& card : cards)
    tasks.push_back({card.path, [card] {
                       return WritePng(card.path, PlanetCard(card.kind, card.radius, card.spin));
                     }});
  tasks.push_back({"saturn", [] { return WritePng("背景/saturn.png", SaturnCard()); }});
  tasks.push_back({"sun", [] { return WritePng("背景/sun.png", SunCard()); }});
  tasks.push_back({"moons", [] {
                     bool ok = true;
                     for (int size = 1; size <= 10; ++size) {
                       char path[64];
                       std::snprintf(path, sizeof path, "画像/ver.3.00/moon %02d.png", size);
                       ok = WritePng(path, Moon(size)) && ok;
                     }
                     return ok;
                   }});
}

}  // namespace assetgen
