// The four story strips: one 320 x 240 picture per page, showing what the
// page tells.
#include <cmath>
#include <functional>
#include <vector>

#include "heroine_art.h"
#include "jpeg_writer.h"
#include "noise.h"
#include "space_scenery.h"
#include "story_art.h"
#include "tasks.h"

namespace assetgen {

namespace {

constexpr int kW = 320, kH = 240;
using Page = std::function<void(Image&)>;

void Sky(Image& img, uint32_t seed, float nebula = 0.3f) {
  SpaceSky(img, Hex(0x03061a), Hex(0x0a0a24), Hex(0x2a4a9a), nebula, seed, 150);
}

void DayGround(Image& img, float horizon, bool river, uint32_t seed) {
  VerticalGradient(img, Hex(0x5fa8f0), Hex(0xcfeaff));
  for (int i = 0; i < 4; ++i) {
    float x = 40 + i * 80.0f + 20 * (i % 2), y = 30 + 15 * (i % 3);
    for (int k = 0; k < 4; ++k)
      FillCircle(img, x + k * 12, y + (k % 2) * 4, 10, WithAlpha(Hex(0xffffff), 0.85f));
  }
  DrawHills(img, horizon, river, seed);
}

void Heroine(Image& img, bool cheering, int factor, int x, int y) {
  Image sprite = ScaleNearest(cheering ? HeroineCheering() : HeroineStanding(), factor);
  DrawImage(img, sprite, x, y);
}

// Story part 0: the opening.
std::vector<Page> OpeningPages() {
  return {
      [](Image& img) {  // A capsule drifting among the icy rocks beyond pluto.
        Sky(img, 2001);
        FillCircle(img, 26, 40, 2.5f, Hex(0xfff2c0));
        Glow(img, 26, 40, 14, WithAlpha(Hex(0xffe0a0), 0.5f));
        DrawRocks(img, -20, 200, 340, 60, 90, 30, 2002);
        DrawPlanet(img, PlanetKind::Pluto, 270, 190, 16);
        DrawCapsule(img, 150, 122, 96, -0.25f, CapsuleState::Sleeping);
        Vignette(img, 0.5f);
      },
      [](Image& img) {  // Inside, she sleeps; only a name, a place, is left.
        Sky(img, 2011, 0.15f);
        DrawCapsule(img, 110, 150, 170, 0.0f, CapsuleState::Sleeping);
        DrawThought(img, 245, 62, 52, 150, 125);
        DrawPlanet(img, PlanetKind::Earth, 245, 62, 22, 0.5f);
        DrawHeart(img, 276, 38, 9, Hex(0xff7aa8));
        Vignette(img, 0.5f);
      },
      [](Image& img) {  // Planet by planet towards the earth, seeds against debris.
        Sky(img, 2021);
        const float xs[] = {30, 90, 150, 210, 268};
        const float ys[] = {190, 150, 170, 120, 90};
        DrawDottedPath(img, xs, ys, 5, WithAlpha(Hex(0x9affc8), 0.8f));
        DrawPlanet(img, PlanetKind::Neptune, 90, 150, 10);
        DrawRings(img, 150, 170, 11, false);
        DrawPlanet(img, PlanetKind::Saturn, 150, 170, 11);
        DrawRings(img, 150, 170, 11, true);
        DrawPlanet(img, PlanetKind::Jupiter, 210, 120, 15);
        DrawPlanet(img, PlanetKind::Earth, 272, 72, 26, 0.4f);
        DrawRocks(img, 40, 60, 200, 60, 14, 18, 2022);
        DrawCapsule(img, 38, 196, 40, -0.5f, CapsuleState::Glowing);
        for (auto [x, y] : {std::pair{80.0f, 80.0f}, {120.0f, 52.0f}}) {
          DrawLine(img, 50, 180, x, y, 1.2f, WithAlpha(Hex(0x9affc8), 0.7f));
          Glow(img, x, y, 10, WithAlpha(Hex(0xfff0a0), 0.8f));
        }
        Vignette(img, 0.4f);
      },
  };
}

void GreenWorld(Image& img, float cx, float cy, float r, float coverage, uint32_t seed) {
  DrawPlanet(img, PlanetKind::Earth, cx, cy, r, 0.3f);
  // Leaves spreading over the globe; `coverage` of it is green.
  FillShape(
      img, cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        float n = Fbm(x / 12, y / 12, 4, seed);
        float lit = std::clamp(0.9f - ((x - cx) + (y - cy)) / (r * 2.2f), 0.15f, 1.0f);
        float a = std::clamp((coverage - n) * 6, 0.0f, 1.0f);
        return WithAlpha(Scale(Mix(Hex(0x3faa4a), Hex(0x8fe86a), n), lit), a);
      });
  if (coverage > 0.8f) {
    Sequence seq(seed);
    for (int i = 0; i < 18; ++i) {
      float a = seq.Range(0, 6.28f), d = std::sqrt(seq.Unit()) * r * 0.85f;
      DrawFlower(img, cx + d * std::cos(a), cy + d * std::sin(a), 3 + seq.Unit() * 2,
                 Mix(Hex(0xff8fbf), Hex(0xffffff), seq.Unit() * 0.5f));
    }
  }
}

// Story part 1: the earth's sad ending.
std::vector<Page> BadEndPages() {
  return {
      [](Image& img) {  // It is the earth.
        Sky(img, 2101);
        DrawPlanet(img, PlanetKind::Earth, 160, 120, 88, 0.2f);
        Vignette(img, 0.4f);
      },
      [](Image& img) {  // A nostalgic sight: the earth's face from orbit.
        Sky(img, 2111, 0.1f);
        DrawPlanet(img, PlanetKind::Earth, 160, 430, 300, 0.9f);
      },
      [](Image& img) {  // A nostalgic sight: sunrise over the rim.
        Sky(img, 2121, 0.1f);
        DrawPlanet(img, PlanetKind::Earth, 120, 420, 300, 2.4f);
        Glow(img, 250, 128, 60, WithAlpha(Hex(0xfff0c0), 0.9f));
        FillCircle(img, 250, 128, 6, Hex(0xffffff));
      },
      [](Image& img) {  // The beloved blue star.
        Sky(img, 2131, 0.4f);
        Glow(img, 160, 120, 70, WithAlpha(Hex(0x6fb8ff), 0.5f));
        DrawPlanet(img, PlanetKind::Earth, 160, 120, 26, 1.0f);
      },
      [](Image& img) {  // She has grown until the capsule broke.
        Sky(img, 2141, 0.2f);
        DrawCapsule(img, 160, 130, 130, 0.15f, CapsuleState::Cracked);
        Vignette(img, 0.4f);
      },
      [](Image& img) {  // She longs to embrace her home ground.
        Sky(img, 2151, 0.1f);
        DrawPlanet(img, PlanetKind::Earth, 230, 330, 170, 0.6f);
        Heroine(img, true, 2, 40, 40);
      },
      [](Image& img) {  // Her love for the earth.
        Sky(img, 2161, 0.2f);
        DrawHeart(img, 160, 124, 92, WithAlpha(Hex(0xff6a9a), 0.55f));
        DrawHeart(img, 160, 124, 80, WithAlpha(Hex(0xff9ac0), 0.35f));
        DrawPlanet(img, PlanetKind::Earth, 160, 128, 52, 0.3f);
      },
      [](Image& img) {  // Her tough vitality.
        Sky(img, 2171, 0.2f);
        for (int i = 0; i < 7; ++i)
          DrawVine(img, 160, 250, 40 + i * 40.0f, 20 + 30 * (i % 2), 7, 14, 2172 + i);
        for (int i = 0; i < 6; ++i)
          DrawFlower(img, 50 + i * 45.0f, 40 + 25 * (i % 3), 6, Hex(0xff8fbf));
      },
      [](Image& img) {  // ...brought her down safely.
        VerticalGradient(img, Hex(0x0a1a4a), Hex(0x6fa8e8));
        DrawStars(img, 40, 2181, 0.6f);
        DrawPlanet(img, PlanetKind::Earth, 160, 560, 400, 0.4f);
        DrawCapsule(img, 190, 90, 70, 2.1f, CapsuleState::Falling);
      },
      [](Image& img) {  // And, as she wished...
        DayGround(img, 170, false, 2191);
        for (int i = 0; i < 4; ++i)
          DrawVine(img, 60 + i * 70.0f, -10, 50 + i * 75.0f, 185, 5, 10, 2192 + i);
      },
      [](Image& img) {  // ...she held the earth in her arms.
        Sky(img, 2201, 0.2f);
        DrawPlanet(img, PlanetKind::Earth, 160, 120, 80, 0.2f);
        for (int i = 0; i < 6; ++i) {
          float a = i * 1.047f;
          DrawVine(img, 160 + 110 * std::cos(a), 120 + 110 * std::sin(a),
                   160 + 40 * std::cos(a + 1.2f), 120 + 40 * std::sin(a + 1.2f), 5, 12, 2202 + i);
        }
      },
      [](Image& img) {  // And then...
        Sky(img, 2211, 0.1f);
        GreenWorld(img, 160, 120, 80, 0.45f, 2212);
        Vignette(img, 0.6f);
      },
      [](Image& img) {  // The earth became her.
        Sky(img, 2221, 0.2f);
        GreenWorld(img, 160, 120, 86, 1.05f, 2222);
      },
      [](Image& img) {  // The earth became her (the last page, fading).
        Sky(img, 2231, 0.1f);
        Glow(img, 160, 120, 110, WithAlpha(Hex(0x8fe86a), 0.35f));
        GreenWorld(img, 160, 120, 64, 1.05f, 2232);
        Vignette(img, 0.7f);
      },
  };
}

// Story part 2: the earth interlude.
std::vector<Page> TruePages() {
  return {
      [](Image& img) {  // The earth, a nostalgic sight, the blue star.
        Sky(img, 2301, 0.3f);
        Glow(img, 200, 110, 90, WithAlpha(Hex(0x6fb8ff), 0.35f));
        DrawPlanet(img, PlanetKind::Earth, 200, 110, 60, 0.8f);
        DrawCapsule(img, 70, 180, 44, -0.4f, CapsuleState::Glowing);
      },
      [](Image& img) {  // Memory returns; she comes down to the ground.
        DayGround(img, 175, false, 2311);
        DrawCapsule(img, 170, 100, 54, 1.3f, CapsuleState::Glowing);
        for (int i = 0; i < 3; ++i)
          DrawLine(img, 158 + i * 12.0f, 40, 164 + i * 10.0f, 72, 1.2f,
                   WithAlpha(Hex(0xffffff), 0.6f));
      },
      [](Image& img) {  // People welcome her: fertile land, clear water, warm sun.
        DayGround(img, 150, true, 2321);
        Glow(img, 280, 30, 50, WithAlpha(Hex(0xfff0a0), 0.9f));
        FillCircle(img, 280, 30, 14, Hex(0xfff6c8));
        DrawTree(img, 30, 190, 60);
        DrawTree(img, 290, 200, 70);
        DrawPerson(img, 80, 220, 34, Hex(0xe85a5a));
        DrawPerson(img, 230, 224, 36, Hex(0x5a7ae8));
        DrawPerson(img, 260, 214, 28, Hex(0xe8c05a));
        Heroine(img, true, 2, 118, 100);
      },
      [](Image& img) {  // Her vitality overruns all; they burn her and cast her seeds out.
        VerticalGradient(img, Hex(0x2a0a0a), Hex(0x8a3a1a));
        DrawHills(img, 170, false, 2331);
        for (int i = 0; i < 6; ++i)
          DrawVine(img, i * 60.0f, 240, 20 + i * 55.0f, 120, 6, 12, 2332 + i);
        DrawFlames(img, 0, 320, 240, 90, 2338, 0.6f);
        DrawLine(img, 200, 150, 250, 20, 2, WithAlpha(Hex(0xffd080), 0.7f));
        DrawCapsule(img, 252, 24, 30, -1.2f, CapsuleState::Sleeping);
      },
      [](Image& img) {  // She leaves the earth for the sun, to burn herself.
        Sky(img, 2341, 0.2f);
        DrawSun(img, 300, 20, 60, 60);
        DrawPlanet(img, PlanetKind::Earth, 40, 210, 50, 0.5f);
        const float xs[] = {80, 150, 230};
        const float ys[] = {190, 130, 70};
        DrawDottedPath(img, xs, ys, 3, WithAlpha(Hex(0xffe0a0), 0.8f));
        DrawCapsule(img, 170, 120, 44, -0.65f, CapsuleState::Glowing);
      },
  };
}

// Story part 3: the sun ending.
std::vector<Page> SunPages() {
  return {
      [](Image& img) {  // The scorching sun.
        Fill(img, Hex(0x1a0604));
        DrawSun(img, 160, 150, 150, 80);
      },
      [](Image& img) {  // Facing the hellfire, she wavers.
        Fill(img, Hex(0x200804));
        DrawFlames(img, 0, 320, 240, 200, 2411, 0.4f);
        Heroine(img, false, 2, 120, 70);
      },
      [](Image& img) {  // She could still wander in search of a peaceful land.
        Sky(img, 2421, 0.4f);
        Glow(img, 0, 240, 180, WithAlpha(Hex(0xff7a30), 0.6f));
        const float xs[] = {70, 140, 230, 290};
        const float ys[] = {180, 150, 120, 60};
        DrawDottedPath(img, xs, ys, 4, WithAlpha(Hex(0x9affc8), 0.7f));
        DrawPlanet(img, PlanetKind::Uranus, 292, 54, 8);
        DrawCapsule(img, 80, 176, 40, -0.4f, CapsuleState::Sleeping);
      },
      [](Image& img) {  // "No."
        Fill(img, Hex(0x050202));
        DrawSun(img, 160, 420, 230, 40);
        DrawCapsule(img, 160, 110, 60, 0.0f, CapsuleState::Glowing);
      },
      [](Image& img) {  // She reconsidered: back towards the sun.
        Sky(img, 2441, 0.2f);
        DrawSun(img, 290, 200, 80, 60);
        const float xs[] = {40, 120, 170, 220};
        const float ys[] = {60, 40, 90, 150};
        DrawDottedPath(img, xs, ys, 4, WithAlpha(Hex(0xffe0a0), 0.8f));
        DrawCapsule(img, 200, 130, 40, 0.9f, CapsuleState::Sleeping);
      },
      [](Image& img) {  // No star greater than the earth.
        Sky(img, 2451, 0.3f);
        for (int i = 0; i < 5; ++i)
          FillCircle(img, 30 + i * 64.0f, 200 - 20 * (i % 2), 4, Hex(0x8a8a9a));
        Glow(img, 160, 100, 110, WithAlpha(Hex(0x6fb8ff), 0.45f));
        DrawPlanet(img, PlanetKind::Earth, 160, 100, 62, 0.6f);
      },
      [](Image& img) {  // The red flame draws near; she remembers the blue star.
        Fill(img, Hex(0x1a0402));
        Glow(img, 160, 70, 60, WithAlpha(Hex(0x6fb8ff), 0.4f));
        Image ghost(kW, kH);
        DrawPlanet(ghost, PlanetKind::Earth, 160, 70, 38, 0.6f);
        DrawImage(img, ghost, 0, 0, 0.55f);
        DrawFlames(img, 0, 320, 240, 130, 2461, 1.0f);
      },
      [](Image& img) {  // And then...
        Fill(img, Hex(0xffe8b0));
        Glow(img, 160, 120, 200, WithAlpha(Hex(0xffffff), 1.0f));
        DrawLine(img, 160, 160, 160, 126, 3, Hex(0x3faa4a));
        DrawLeaf(img, 160, 128, 22, -2.5f, Hex(0x6fd85a));
        DrawLeaf(img, 160, 128, 22, -0.64f, Hex(0x4fbf5a));
      },
  };
}

bool WriteStrip(const char* path, const std::vector<Page>& pages) {
  Image strip(kW * static_cast<int>(pages.size()), kH);
  for (size_t i = 0; i < pages.size(); ++i) {
    Image page(kW, kH);
    Fill(page, Hex(0x04050c));
    pages[i](page);
    DrawImage(strip, page, kW * static_cast<int>(i), 0);
  }
  return WriteJpeg(path, strip, 88);
}

}  // namespace

void AddStoryStripTasks(TaskList& tasks) {
  tasks.push_back(
      {"opening strip", [] { return WriteStrip("アニメ/opening_3.jpg", OpeningPages()); }});
  tasks.push_back(
      {"sad ending strip", [] { return WriteStrip("アニメ/earth_bad_14.jpg", BadEndPages()); }});
  tasks.push_back(
      {"interlude strip", [] { return WriteStrip("アニメ/earth_true_5.jpg", TruePages()); }});
  tasks.push_back(
      {"sun ending strip", [] { return WriteStrip("アニメ/sun_normal_8.jpg", SunPages()); }});
}

}  // namespace assetgen
