/*
 * Draws the shared space scenery: a sky of gradient, nebula clouds and stars, planets shaded pixel
 * by pixel, Saturn's rings in two halves, and the sun. DrawPlanet maps each pixel in the disc to a
 * unit sphere normal and turns it into a longitude and latitude. SurfaceAt gives the per-kind
 * colour there, which is then lit from a fixed upper-left direction. Rings must be drawn back half
 * first, then the planet, then the front half, so the planet covers the back and the front covers
 * the planet.
 */
#include "space_scenery.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace assetgen {

void SpaceSky(Image& image, Rgba top, Rgba bottom, Rgba nebula, float nebula_amount, uint32_t seed,
              int stars) {
  VerticalGradient(image, top, bottom);
  // A nebula_amount of zero or less skips the cloud pass, leaving only the gradient and the stars.
  if (nebula_amount > 0) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        float n = Fbm(x / 140.0f, y / 140.0f, 5, seed);
        float m = Fbm(x / 60.0f + 9, y / 60.0f, 3, seed + 3);
        // Cover starts where the broad noise passes 0.45 and reaches full near 0.83 (0.45 + 1 /
        // 2.6); the finer noise m then scales it by 0.6 + 0.4m.
        float cloud = std::clamp((n - 0.45f) * 2.6f, 0.0f, 1.0f) * (0.6f + 0.4f * m);
        if (cloud <= 0) continue;
        Rgba c = Mix(nebula, Hex(0x8a4ab8), Fbm(x / 220.0f, y / 220.0f, 2, seed + 9) * 0.8f);
        BlendPixel(image, x, y, WithAlpha(c, cloud * nebula_amount));
      }
  }
  // The stars take seed + 17, so a single seed fixes the whole sky.
  DrawStars(image, stars, seed + 17);
}

namespace {

// One surface sample: the colour before lighting, how strongly the rim blends toward `rim`, and
// the rim colour. An atmosphere of zero means DrawPlanet draws no halo.
struct Surface {
  Rgba color;
  float atmosphere;  // rim glow strength
  Rgba rim;
};

// A three-stop gradient: t below 0.5 runs a to b, the rest runs b to c; t = 0.75 gives the
// midpoint of b and c.
Rgba Lerp3(Rgba a, Rgba b, Rgba c, float t) {
  return t < 0.5f ? Mix(a, b, t * 2) : Mix(b, c, t * 2 - 1);
}

// Colour of the surface at longitude u (radians) and latitude v (-pi/2..pi/2).
Surface SurfaceAt(PlanetKind kind, float u, float v) {
  // The 1.6 scale sets the feature size of the noise; the hand-placed spots and Pluto's heart use
  // the unscaled u and v.
  float su = u * 1.6f, sv = v * 1.6f;
  switch (kind) {
    case PlanetKind::Pluto: {
      float n = Fbm(su * 2 + 10, sv * 2, 4, 301);
      Rgba c = Mix(Hex(0x8a7366), Hex(0xd9c6b0), n);
      // The pale heart on its face.
      float heart = std::hypot((u - 0.3f) * 1.3f, (v - 0.25f) * 1.5f);
      // The heart's outline wobbles around a distance of 0.5. Points closer than the edge lighten,
      // by up to 75%, toward pale.
      float edge = 0.5f + 0.25f * (Fbm(su * 3, sv * 3, 3, 302) - 0.5f);
      c = Mix(c, Hex(0xf4ece0), 0.75f * std::clamp((edge - heart) * 8, 0.0f, 1.0f));
      // A dark belt near latitude -0.1 is applied only outside the heart, where heart exceeds
      // edge.
      float dark = std::clamp(
          (0.25f - std::fabs(v + 0.1f + 0.2f * (Fbm(su * 2, 3, 2, 303) - 0.5f))) * 6, 0.0f, 1.0f);
      c = Mix(c, Hex(0x5c3a2e), 0.5f * dark * std::clamp((heart - edge) * 6, 0.0f, 1.0f));
      return {c, 0.15f, Hex(0xc8d8ff)};
    }
    case PlanetKind::Neptune: {
      float band = std::sin(v * 9 + 0.8f * Fbm(su * 2, sv * 2, 3, 311));
      Rgba c = Mix(Hex(0x2342b8), Hex(0x3f6ee8), 0.5f + 0.25f * band);
      float spot = std::hypot((u + 0.3f) * 1.2f, (v + 0.35f) * 2.5f);
      // A hard-edged ellipse: any point under 0.22 takes 80% of the dark blue.
      if (spot < 0.22f) c = Mix(c, Hex(0x101c60), 0.8f);
      float streak = Fbm(su * 6, sv * 18, 3, 312);
      // Only streak noise above 0.68 adds white, rising 3 per unit, so 0.78 gives a 30% mix.
      if (streak > 0.68f) c = Mix(c, Hex(0xeaf2ff), (streak - 0.68f) * 3);
      return {c, 0.5f, Hex(0x8fb8ff)};
    }
    case PlanetKind::Uranus: {
      float band = std::sin(v * 6);
      Rgba c = Mix(Hex(0x8fe0e4), Hex(0xb8f2ee),
                   0.5f + 0.2f * band + 0.1f * Fbm(su * 2, sv * 5, 2, 321));
      return {c, 0.55f, Hex(0xd0ffff)};
    }
    case PlanetKind::Saturn: {
      float turb = Fbm(su * 3, sv * 10, 3, 331);
      float band = std::sin(v * 16 + turb * 2.0f);
      Rgba c = Lerp3(Hex(0xb48a4e), Hex(0xe8cf94), Hex(0xf6e8c0), 0.5f + 0.35f * band);
      return {c, 0.25f, Hex(0xffe8b0)};
    }
    case PlanetKind::Jupiter: {
      float turb = Fbm(su * 3, sv * 8, 4, 341);
      float band = std::sin(v * 13 + turb * 3.2f);
      Rgba c = Lerp3(Hex(0x9a5a32), Hex(0xd9a070), Hex(0xf8ead2), 0.5f + 0.45f * band);
      float spot = std::hypot((u - 0.25f) * 1.4f, (v + 0.38f) * 3.4f);
      // The spot fades in from its edge: at spot 0.2 the mix is (0.3 - 0.2) * 8 = 0.8, capped at
      // 0.9 toward the centre.
      if (spot < 0.3f) c = Mix(c, Hex(0xc2462a), std::clamp((0.3f - spot) * 8, 0.0f, 0.9f));
      return {c, 0.2f, Hex(0xffe0c0)};
    }
    case PlanetKind::Mars: {
      float n = Fbm(su * 2.5f + 4, sv * 2.5f, 5, 351);
      Rgba c = Mix(Hex(0xd8643a), Hex(0x8a3420), std::clamp((n - 0.42f) * 3, 0.0f, 1.0f));
      // v follows screen y, so latitudes below about -1.15 lie at the top of the disc; they become
      // a polar cap with a noisy edge.
      if (v < -1.15f + 0.1f * Fbm(su * 4, 0, 2, 352)) c = Hex(0xf8f4f0);
      return {c, 0.25f, Hex(0xffb890)};
    }
    case PlanetKind::Earth: {
      float land = Fbm(su * 1.7f + 20, sv * 1.7f, 5, 361);
      Rgba c = Mix(Hex(0x1c4fb0), Hex(0x2f7ad8), Fbm(su * 3, sv * 3, 2, 362));
      // Land starts above 0.52 and turns from green toward tan as it rises.
      if (land > 0.52f) {
        float t = std::clamp((land - 0.52f) * 6, 0.0f, 1.0f);
        c = Mix(Hex(0x3f9a44), Hex(0xa08850), t * 0.6f + 0.3f * Fbm(su * 8, sv * 8, 2, 363));
      }
      float cloud = Fbm(su * 3 + 7, sv * 5, 5, 364);
      if (cloud > 0.55f) c = Mix(c, Hex(0xffffff), std::clamp((cloud - 0.55f) * 4, 0.0f, 0.9f));
      return {c, 0.8f, Hex(0x7fc0ff)};
    }
    case PlanetKind::Venus: {
      float turb = Fbm(su * 2, sv * 4, 5, 371);
      Rgba c = Lerp3(Hex(0xc8a25a), Hex(0xead08a), Hex(0xfff4d0),
                     0.5f + 0.5f * std::sin(v * 5 + u + turb * 4));
      return {c, 0.5f, Hex(0xfff0c0)};
    }
    case PlanetKind::Mercury:
    case PlanetKind::Moon: {
      // Mercury and the moon share this branch: the kind picks seeds and colours, and only the
      // moon gets dark maria.
      float n = Fbm(su * 3, sv * 3, 5, kind == PlanetKind::Moon ? 391 : 381);
      Rgba light = kind == PlanetKind::Moon ? Hex(0xdcdad4) : Hex(0xb4aca4);
      Rgba dark = kind == PlanetKind::Moon ? Hex(0x76746e) : Hex(0x5e5852);
      float maria = kind == PlanetKind::Moon
                        ? std::clamp((Fbm(su * 1.2f, sv * 1.2f, 3, 392) - 0.48f) * 4, 0.0f, 0.7f)
                        : 0.0f;
      Rgba c = Mix(Mix(dark, light, n), dark, maria);
      // Craters: rings of light and shadow from a cell grid.
      float gx = su * 4, gy = sv * 4;
      // There is one crater per grid cell, four cells per stretched unit. A crater's random centre
      // plus a radius up to 0.4 can reach into a neighbouring cell, so each pixel checks its own
      // cell and the eight around it.
      int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          float px = ix + dx + HashUnit(ix + dx, iy + dy, 383);
          float py = iy + dy + HashUnit(ix + dx, iy + dy, 384);
          float rr = 0.15f + 0.25f * HashUnit(ix + dx, iy + dy, 385);
          float d = std::hypot(gx - px, gy - py);
          // Inside a crater the upper-left half of the bowl is scaled to 0.75 and the rest to
          // 1.15; a ring out to 1.25 times the radius gets a brighter rim.
          if (d < rr)
            c = Mix(c, Scale(c, (gx - px) + (gy - py) < 0 ? 0.75f : 1.15f), 0.7f);
          else if (d < rr * 1.25f)
            c = Mix(c, Scale(c, 1.15f), 0.5f);
        }
      // With zero atmosphere, DrawPlanet skips the halo and the rim blend for both kinds.
      return {c, 0.0f, Hex(0xffffff)};
    }
  }
  // Reached only for a kind outside the cases above: flat grey with no atmosphere.
  return {Hex(0x888888), 0, Hex(0xffffff)};
}

}  // namespace

void DrawPlanet(Image& image, PlanetKind kind, float cx, float cy, float r, float spin) {
  // The light points to the upper left and toward the viewer; 0.55² + 0.55² + 0.63² is about 1, so
  // the dot product is a cosine.
  const float lx = -0.55f, ly = -0.55f, lz = 0.63f;
  // The halo lies outside the sphere, where there is no surface point, so it takes the rim colour
  // and strength sampled at u = v = 0.
  Surface probe = SurfaceAt(kind, 0, 0);
  if (probe.atmosphere > 0) {
    // A faint halo beyond the limb on the lit side.
    FillShape(
        image, cx - r * 1.12f, cy - r * 1.12f, cx + r * 1.12f, cy + r * 1.12f,
        [&](float x, float y) { return SdCircle(x, y, cx, cy, r * 1.1f); },
        [&](float x, float y) {
          // d measures distance past the limb in tenths of the radius, so alpha falls
          // quadratically from 0.5 * atmosphere at the limb to zero at 1.1 r.
          float d = (std::hypot(x - cx, y - cy) - r) / (r * 0.1f);
          // The halo favours the upper left: at the upper-left limb, side is 0.5 + 0.5 * 1.414 /
          // 1.4, about 1.0; toward the lower right it is clamped to 0.1.
          float side = std::clamp(0.5f - 0.5f * ((x - cx) + (y - cy)) / (r * 1.4f), 0.1f, 1.0f);
          float a = d < 0 ? 0 : (1 - d) * (1 - d) * 0.5f * probe.atmosphere * side;
          return WithAlpha(probe.rim, a);
        });
  }
  FillShape(
      image, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        float nx = (x - cx) / r, ny = (y - cy) / r;
        float nz2 = 1 - nx * nx - ny * ny;
        // Points at or past the limb give nz2 ≤ 0 and are treated as edge-on.
        float nz = nz2 > 0 ? std::sqrt(nz2) : 0;
        // The disc's centre has u = spin, so spin turns the surface; v = asin(ny) runs from -pi/2
        // at the top to pi/2 at the bottom.
        float u = std::atan2(nx, nz) + spin;
        float v = std::asin(std::clamp(ny, -1.0f, 1.0f));
        Surface s = SurfaceAt(kind, u, v);
        float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
        // Ambient light keeps the night side at 7% of the colour; a fully lit point reaches 1.12.
        float lit = 0.07f + 1.05f * std::pow(diffuse, 0.8f);
        Rgba c = Scale(s.color, lit);
        // The rim blend climbs steeply toward the limb, as (1 - nz)³. On the dark side it is
        // damped, keeping 0.2 of it where diffuse is zero.
        float rim =
            std::pow(1 - nz, 3.0f) * s.atmosphere * std::clamp(diffuse * 2 + 0.2f, 0.0f, 1.0f);
        return Mix(c, s.rim, rim);
      });
}

// The rings form an annulus from 1.22 r to 2 r, squashed vertically by tilt; each call draws only
// the half below the centre (front) or above it (back).
void DrawRings(Image& image, float cx, float cy, float r, bool front) {
  const float tilt = 0.26f;  // the rings' apparent flattening
  const float inner = r * 1.22f, outer = r * 2.0f;
  FillShape(
      image, cx - outer - 1, cy - outer * tilt - 1, cx + outer + 1, cy + outer * tilt + 1,
      [&](float x, float y) {
        // Dividing by tilt undoes the flattening, so d is the radius in the ring plane.
        float dx = x - cx, dy = (y - cy) / tilt;
        float d = std::hypot(dx, dy);
        bool in_front = y > cy;
        if (in_front != front) return 1.0f;
        // Hidden by the planet where the back half passes behind the disc.
        if (!front && std::hypot(x - cx, y - cy) < r) return 1.0f;
        // Negative only between the inner and outer radii.
        return std::max(inner - d, d - outer);
      },
      [&](float x, float y) {
        float dx = x - cx, dy = (y - cy) / tilt;
        float t = (std::hypot(dx, dy) - inner) / (outer - inner);
        float bands = 0.75f + 0.25f * std::sin(t * 60) * std::sin(t * 23);
        // The gap is 0.07 wide around t = 0.62 and drops alpha to 15% of the banded value.
        float gap = std::fabs(t - 0.62f) < 0.035f ? 0.15f : 1.0f;  // the dark division
        Rgba c = Mix(Hex(0xe8d4a8), Hex(0xa88a5a), t);
        // The rings brighten toward the left: 1.0 at the far left edge, 0.7 at the far right.
        float light = 0.85f + 0.15f * std::clamp((cx - x) / outer, -1.0f, 1.0f);
        return WithAlpha(Scale(c, light), 0.85f * bands * gap);
      });
}

// The corona is drawn first, only when corona > 0, and the disc is drawn over it.
void DrawSun(Image& image, float cx, float cy, float r, float corona) {
  if (corona > 0)
    FillShape(
        image, cx - r - corona, cy - r - corona, cx + r + corona, cy + r + corona,
        [&](float x, float y) { return SdCircle(x, y, cx, cy, r + corona); },
        [&](float x, float y) {
          // d counts distance past the disc in corona widths; alpha falls with (1 - d)², and
          // angle-based noise varies it into rays.
          float d = (std::hypot(x - cx, y - cy) - r) / corona;
          float a = std::atan2(y - cy, x - cx);
          float rays = 0.75f + 0.25f * Fbm(a * 3 + 10, d * 2, 3, 501);
          float fall = std::clamp(1 - d, 0.0f, 1.0f);
          return WithAlpha(Mix(Hex(0xffd070), Hex(0xff6a20), d), fall * fall * 0.8f * rays);
        });
  FillShape(
      image, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / r;
        float gran = Fbm(x / 7, y / 7, 3, 511);
        // Limb darkening: at d = 0.8, limb is 0.6, giving a mix of 0.7 toward the pale colour; the
        // edge stays orange.
        float limb = std::sqrt(std::max(0.0f, 1 - d * d));
        Rgba c = Mix(Hex(0xff7a1e), Hex(0xfff6c8), 0.25f + 0.75f * limb);
        // Granulation noise scales the brightness by 0.85 + 0.3 * gran.
        return Scale(c, 0.85f + 0.3f * gran);
      });
}

}  // namespace assetgen
