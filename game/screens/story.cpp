#include "game/screens/story.h"

#include "game/core/music.h"
#include "game/core/settings.h"
#include "game/screens/story_script.h"
#include "game/text/bitmap_text.h"
#include "game/text/kana_text.h"
#include "kit/kit.h"

namespace {

constexpr int kFullAlpha = 255;
constexpr int kAlphaStep = 3;

enum StoryPart { kOpening = 0, kSadEnding = 1, kInterlude = 2, kSunEnding = 3 };

// Each part's hold in either language, and what follows its last page.
struct StoryPartFlow {
  int hold_japanese;
  int hold_english;
  int next_part;
  int next_scene;
};
constexpr StoryPartFlow kStoryFlow[kStoryPartCount] = {
    {600, 300, kSadEnding, kScenePlay},        // the opening: on to pluto
    {400, 215, kOpening, kSceneRankingFade},   // the sad ending: the game is over
    {600, 280, kSunEnding, kScenePlay},        // the interlude: on to venus
    {600, 280, kOpening, kSceneRankingFade}};  // the sun ending: the game is over

constexpr int kBackdropAlpha = 50;
constexpr int kPictureX = 160;
constexpr int kPictureY = 100;
constexpr int kLineX = 75;
constexpr int kFirstLineY = 350;
constexpr int kLineStep = 20;

// Only a damaged record could hold another part; it is told as the opening
// rather than read outside the tables.
int ValidPart(int part) {
  return part >= 0 && part < kStoryPartCount ? part : kOpening;
}

// A damaged settings value is clamped the same way when the file is read:
// anything above Japanese counts as English.
bool InEnglish(const Game& g) {
  return LanguageSetting(g) >= kLanguageEnglish;
}

int StoryLanguage(const Game& g) {
  return InEnglish(g) ? kLanguageEnglish : kLanguageJapanese;
}

int HoldOf(const Game& g) {
  return StoryPageHold(g.story_part, StoryLanguage(g));
}

// The tune an ending plays once; the opening and the interlude are silent.
int EndingTune(const Game& g) {
  switch (g.story_part) {
    case kSadEnding:
      return g.assets.bad_end_bgm;
    case kSunEnding:
      return g.assets.sun_end_bgm;
    default:
      return 0;
  }
}

// A part has one picture for each of its pages.
struct PictureStrip {
  const int* pictures;
  int page_count;
};

template <int N>
PictureStrip StripOf(const int (&pictures)[N]) {
  return {pictures, N};
}

PictureStrip StripOfPart(const Game& g) {
  switch (ValidPart(g.story_part)) {
    case kSadEnding:
      return StripOf(g.assets.earth_bad_frames);
    case kInterlude:
      return StripOf(g.assets.earth_true_frames);
    case kSunEnding:
      return StripOf(g.assets.sun_normal_frames);
    default:
      return StripOf(g.assets.opening_frames);
  }
}

int PageCount(const Game& g) {
  return StripOfPart(g).page_count;
}

// One frame of a page: it rises, holds for `hold` frames counted from the frame
// it reaches full alpha, and falls; the frame it reaches 0 again turns the
// page. RETURN skips the rest of the fade-in, or of the hold; the fade-out
// always runs its full 85 frames.
void StepPage(Game& g, int hold) {
  Story& s = g.story;
  const bool return_pressed = KeyPressed(g, kKeyReturn);
  bool skip_hold_step = false;
  if (return_pressed && s.page_alpha < kFullAlpha && s.page_timer < hold) {
    s.page_alpha = kFullAlpha;
  } else if (return_pressed && s.page_alpha == kFullAlpha && s.page_timer < hold) {
    s.page_timer = hold;
    s.page_alpha -= kAlphaStep;
    skip_hold_step = true;
  } else if (s.page_alpha < kFullAlpha && s.page_timer < hold) {
    s.page_alpha += kAlphaStep;
  }
  if (!skip_hold_step) {
    if (s.page_alpha == kFullAlpha && s.page_timer < hold) ++s.page_timer;
    // Once the hold is over this is the fade-out, one step every frame.
    if (s.page_timer == hold)
      s.page_alpha = s.page_alpha > kAlphaStep ? s.page_alpha - kAlphaStep : 0;
  }
  if (s.page_alpha == 0 && s.page_timer == hold) {
    ++s.page;
    s.page_alpha = 0;
    s.page_timer = 0;
  }
}

void EndStoryPart(Game& g) {
  const int part = ValidPart(g.story_part);
  const int tune = EndingTune(g);
  g.story.page = 0;
  g.story.page_alpha = 0;
  g.story.page_timer = 0;
  if (tune != 0) {
    // Stopped with no tune to follow, so the title fade starts its own later;
    // the faded tune gets its level back for the next time it plays.
    SwitchMusic(g, tune, 0);
    SetSoundLevel(CurrentMusicVolume(g), tune);
  }
  g.story_part = kStoryFlow[part].next_part;
  g.scene = kStoryFlow[part].next_scene;
}

bool OnEndingsLastPage(const Game& g) {
  return EndingTune(g) != 0 && g.story.page == PageCount(g) - 1;
}

}  // namespace

int StoryPageHold(int part, int language) {
  const StoryPartFlow& flow = kStoryFlow[ValidPart(part)];
  return language >= kLanguageEnglish ? flow.hold_english : flow.hold_japanese;
}

void UpdateStory(Game& g) {
  const int tune = EndingTune(g);
  // Every frame: the music mark keeps the tune, played once, from starting again.
  if (tune != 0) SwitchMusic(g, 0, tune);

  const int hold = HoldOf(g);
  StepPage(g, hold);

  if (g.story.page >= PageCount(g)) {
    EndStoryPart(g);
  } else if (OnEndingsLastPage(g) && g.story.page_timer == hold) {
    // The ending's tune fades out with its last picture.
    SetSoundLevel(EndingTuneFadeLevel(g, g.story.page_alpha), tune);
  }
}

void DrawStory(const Game& g) {
  const Assets& a = g.assets;
  SetBlendMode(kBlendAlpha, kBackdropAlpha);
  DrawImageAt(0, 0, a.back_image, 0);
  DrawImageAt(0, 0, a.mask_image, 1);
  SetBlendMode(kBlendNone, 0);
  DrawImageAt(0, 0, a.story_window_image, 1);

  const int part = ValidPart(g.story_part);
  const int page = g.story.page;
  const PictureStrip strip = StripOfPart(g);
  if (page < 0 || page >= strip.page_count) return;
  SetBlendMode(kBlendAlpha, g.story.page_alpha);
  DrawImageAt(kPictureX, kPictureY, strip.pictures[page], 1);
  const int language = StoryLanguage(g);
  for (int k = 0; k < StoryLineCount(part, page, language); ++k) {
    const char* line = StoryLine(part, page, language, k);
    const int y = kFirstLineY + kLineStep * k;
    if (language == kLanguageEnglish) {
      DrawDetailText(g, kLineX, y, line);
    } else {
      DrawKanaText(g, kLineX, y, line);
    }
  }
  SetBlendMode(kBlendNone, 0);
}
