// The story scene: how long its pages last, what RETURN does in each phase of
// a page, where each part hands over, what a page draws, and how its lines sit
// in the generated story window.
#include "game/screens/story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "distinct_handles.h"
#include "game/screens/story_script.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

// The ending tunes are not loaded here, so the story steps without the kit.
Game StoryAt(int part, int language) {
  Game g{};
  g.scene = kSceneStory;
  g.story_part = part;
  g.settings[kSettingLanguage].value = language;
  g.settings[kSettingBgm].value = 7;
  return g;
}

// One update, with RETURN newly pressed or not.
void Step(Game& g, bool press_return = false) {
  g.key_count[kKeyReturn] = press_return ? 1 : 0;
  UpdateStory(g);
}

// Frames until the page turns (or the part ends), RETURN never pressed.
int FramesToTurnPage(Game& g) {
  const int page = g.story.page;
  const int part = g.story_part;
  for (int frames = 1; frames <= 2000; ++frames) {
    Step(g);
    if (g.story.page != page || g.story_part != part) return frames;
  }
  return -1;
}

struct PartCase {
  int part;
  int language;
  int page_frames;
  int next_part;
  int next_scene;
};

const PartCase kParts[] = {
    {0, kLanguageJapanese, 768, 1, kScenePlay},
    {0, kLanguageEnglish, 468, 1, kScenePlay},
    {1, kLanguageJapanese, 568, 0, kSceneRankingFade},
    {1, kLanguageEnglish, 383, 0, kSceneRankingFade},
    {2, kLanguageJapanese, 768, 3, kScenePlay},
    {2, kLanguageEnglish, 448, 3, kScenePlay},
    {3, kLanguageJapanese, 768, 0, kSceneRankingFade},
    {3, kLanguageEnglish, 448, 0, kSceneRankingFade},
};

TEST(StoryPages, EveryPageOfEveryPartLastsItsLengthAndThePartHandsOver) {
  for (const PartCase& c : kParts) {
    SCOPED_TRACE(testing::Message() << "part " << c.part << " language " << c.language);
    Game g = StoryAt(c.part, c.language);
    EXPECT_EQ(StoryPageHold(c.part, c.language) + 168, c.page_frames);
    const int pages = StoryPageCount(c.part);
    ASSERT_GT(pages, 0);
    for (int page = 0; page < pages; ++page) {
      ASSERT_EQ(g.scene, kSceneStory) << "page " << page;
      ASSERT_EQ(FramesToTurnPage(g), c.page_frames) << "page " << page;
    }
    EXPECT_EQ(g.scene, c.next_scene);
    EXPECT_EQ(g.story_part, c.next_part);
    EXPECT_EQ(g.story.page, 0);
    EXPECT_EQ(g.story.page_alpha, 0);
    EXPECT_EQ(g.story.page_timer, 0);
  }
}

TEST(StoryPages, APageRisesHoldsAndFallsInStepsOfThree) {
  Game g = StoryAt(0, kLanguageEnglish);
  const int hold = StoryPageHold(0, kLanguageEnglish);
  for (int frame = 1; frame <= 84; ++frame) {
    Step(g);
    ASSERT_EQ(g.story.page_alpha, 3 * frame);
    ASSERT_EQ(g.story.page_timer, 0);
  }
  Step(g);  // frame 85 reaches full alpha and counts as the first held frame
  EXPECT_EQ(g.story.page_alpha, 255);
  EXPECT_EQ(g.story.page_timer, 1);
  for (int frame = 86; frame < 84 + hold; ++frame) Step(g);
  EXPECT_EQ(g.story.page_alpha, 255);
  EXPECT_EQ(g.story.page_timer, hold - 1);
  Step(g);  // the hold is over: the first drop comes in the same frame
  EXPECT_EQ(g.story.page_timer, hold);
  EXPECT_EQ(g.story.page_alpha, 252);
  for (int drop = 2; drop <= 84; ++drop) {
    Step(g);
    ASSERT_EQ(g.story.page_alpha, 255 - 3 * drop);
  }
  EXPECT_EQ(g.story.page, 0);
  Step(g);  // the 85th drop reaches 0 and turns the page
  EXPECT_EQ(g.story.page, 1);
  EXPECT_EQ(g.story.page_alpha, 0);
  EXPECT_EQ(g.story.page_timer, 0);
}

TEST(StoryPages, ReturnSkipsTheFadeInOrTheHoldButNeverTheFadeOut) {
  const int hold = StoryPageHold(0, kLanguageJapanese);
  {
    SCOPED_TRACE("pressed in a page's first frame: full alpha at once, the hold as usual");
    Game g = StoryAt(0, kLanguageJapanese);
    Step(g, true);
    EXPECT_EQ(g.story.page_alpha, 255);
    EXPECT_EQ(g.story.page_timer, 1);
    EXPECT_EQ(FramesToTurnPage(g) + 1, hold + 84);
  }
  {
    SCOPED_TRACE("pressed while held: the fade-out starts in that frame");
    Game g = StoryAt(0, kLanguageJapanese);
    for (int i = 0; i < 100; ++i) Step(g);
    ASSERT_EQ(g.story.page_alpha, 255);
    Step(g, true);
    EXPECT_EQ(g.story.page_timer, hold);
    EXPECT_EQ(g.story.page_alpha, 252);
    EXPECT_EQ(FramesToTurnPage(g), 84);
  }
  {
    SCOPED_TRACE("pressed while fading out: nothing changes");
    Game g = StoryAt(0, kLanguageJapanese);
    Step(g, true);
    Step(g);
    Step(g, true);  // the fade-out begins at 252
    Step(g);
    ASSERT_EQ(g.story.page_alpha, 249);
    Step(g, true);
    EXPECT_EQ(g.story.page_alpha, 246);
    EXPECT_EQ(g.story.page_timer, hold);
    EXPECT_EQ(FramesToTurnPage(g), 82);
  }
  {
    SCOPED_TRACE("held down, RETURN acts only in its first frame");
    Game g = StoryAt(0, kLanguageJapanese);
    g.key_count[kKeyReturn] = 1;
    UpdateStory(g);
    for (int count = 2; count < 40; ++count) {
      g.key_count[kKeyReturn] = count;
      UpdateStory(g);
    }
    EXPECT_EQ(g.story.page_alpha, 255);
    EXPECT_EQ(g.story.page_timer, 39);
  }
}

// A drawn page: the backdrop, the window, the picture and the lines at its alpha.
class StoryDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGame(g);
    GiveDistinctHandles(g);
    g.scene = kSceneStory;
  }
  void Draw(int part, int page, int language) {
    g.story_part = part;
    g.story.page = page;
    g.story.page_alpha = 90;
    g.settings[kSettingLanguage].value = language;
    ProbeClearJournals();
    DrawStory(g);
  }
  // The rows of text drawn below the picture.
  std::set<int> LineRows() const {
    std::set<int> rows;
    for (const DrawCall& c : ProbeDrawJournal()) {
      if (c.op == DrawOp::At && c.y >= 350) rows.insert(c.y);
    }
    return rows;
  }
  bool DrawnFrom(const int* sheet, int cells) const {
    bool any = false;
    for (const DrawCall& c : ProbeDrawJournal()) {
      if (c.op != DrawOp::At || c.y < 350) continue;
      bool in_sheet = false;
      for (int i = 0; i < cells; ++i) in_sheet = in_sheet || c.handle == sheet[i];
      if (!in_sheet) return false;
      any = true;
    }
    return any;
  }

  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
};

TEST_F(StoryDrawing, TheBackdropStaysAndThePictureFadesWithThePage) {
  Draw(2, 3, kLanguageEnglish);
  const std::vector<DrawCall>& j = ProbeDrawJournal();
  std::vector<const DrawCall*> pictures;
  for (const DrawCall& c : j) {
    if (c.op == DrawOp::At) pictures.push_back(&c);
  }
  ASSERT_GE(pictures.size(), 4u);
  EXPECT_EQ(pictures[0]->handle, g.assets.back_image);
  EXPECT_EQ(pictures[0]->blend_param, 50);
  EXPECT_EQ(pictures[0]->use_alpha, 0);
  EXPECT_EQ(pictures[1]->handle, g.assets.mask_image);
  EXPECT_EQ(pictures[1]->use_alpha, 1);
  EXPECT_EQ(pictures[2]->handle, g.assets.story_window_image);
  EXPECT_EQ(pictures[2]->blend_mode, kBlendNone);
  EXPECT_EQ(pictures[3]->handle, g.assets.earth_true_frames[3]);
  EXPECT_EQ(pictures[3]->x, 160);
  EXPECT_EQ(pictures[3]->y, 100);
  EXPECT_EQ(pictures[3]->blend_param, 90);
  for (size_t i = 4; i < pictures.size(); ++i) {
    EXPECT_EQ(pictures[i]->blend_param, 90) << "the lines fade with the picture";
    EXPECT_GE(pictures[i]->x, 75);
  }
  EXPECT_EQ(j.back().op, DrawOp::Blend);
  EXPECT_EQ(j.back().blend_mode, kBlendNone);
}

TEST_F(StoryDrawing, EachPageDrawsItsScriptLinesInTheChosenLanguage) {
  for (int part = 0; part < kStoryPartCount; ++part) {
    for (int language : {kLanguageJapanese, kLanguageEnglish}) {
      for (int page = 0; page < StoryPageCount(part); ++page) {
        SCOPED_TRACE(testing::Message() << part << "/" << page << " language " << language);
        Draw(part, page, language);
        const int lines = StoryLineCount(part, page, language);
        std::set<int> expected;
        for (int k = 0; k < lines; ++k) expected.insert(350 + 20 * k);
        EXPECT_EQ(LineRows(), expected);
        if (lines == 0) continue;
        if (language == kLanguageEnglish) {
          EXPECT_TRUE(DrawnFrom(g.assets.font_detail, 50));
        } else {
          // Kana, with the detail sheet's punctuation and digits.
          bool kana = false;
          for (const DrawCall& c : ProbeDrawJournal()) {
            for (int i = 0; i < 115; ++i)
              kana = kana || (c.y >= 350 && c.handle == g.assets.font_kana[i]);
          }
          EXPECT_TRUE(kana);
        }
      }
    }
  }
}

TEST_F(StoryDrawing, TheSadEndingShowsPicturesWithoutWords) {
  int english_silent = 0;
  int japanese_silent = 0;
  for (int page = 0; page < 14; ++page) {
    Draw(1, page, kLanguageEnglish);
    english_silent += LineRows().empty() ? 1 : 0;
    Draw(1, page, kLanguageJapanese);
    japanese_silent += LineRows().empty() ? 1 : 0;
  }
  EXPECT_EQ(english_silent, 7);
  EXPECT_EQ(japanese_silent, 1);
}

// Bounds of drawn pixels, inclusive; empty while x1 < x0.
struct InkBox {
  int x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0; }
  void Add(const InkBox& b) {
    if (b.Empty()) return;
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
};

// The story window as generated, under the lines of every page in either
// language: the text stands on the box's plain glass with air on every side,
// clear of the box's border and of the picture's frame above it.
class StoryWindowFit : public ::testing::Test {
 protected:
  static constexpr int kPictureX0 = 160, kPictureY0 = 100, kPictureX1 = 480, kPictureY1 = 340;

  void SetUp() override {
    dir.LinkGeneratedAssets();
    StartGame(g);
    g.scene = kSceneStory;
    for (int h : g.assets.font_detail) glyphs.insert(h);
    for (int h : g.assets.font_kana) glyphs.insert(h);
  }
  // What a picture shows, drawn with its transparency at (0, 0) on black.
  InkBox InkOf(int handle) {
    auto known = ink.find(handle);
    if (known != ink.end()) return known->second;
    ClearScreen();
    SetBlendMode(kBlendNone, 0);
    DrawImageAt(0, 0, handle, 1);
    int w = 0, h = 0;
    GetImageSize(handle, &w, &h);
    InkBox box;
    const uint32_t* px = ProbeBackBuffer();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((px[y * kScreenWidth + x] & 0xFFFFFF) != 0) box.Add({x, y, x, y});
    return ink[handle] = box;
  }
  // Where the glyphs of every page's lines put their pixels, all pages together.
  InkBox AllStoryText() {
    InkBox text;
    for (int part = 0; part < kStoryPartCount; ++part)
      for (int language : {kLanguageJapanese, kLanguageEnglish})
        for (int page = 0; page < StoryPageCount(part); ++page) {
          g.story_part = part;
          g.story.page = page;
          g.story.page_alpha = 255;
          g.settings[kSettingLanguage].value = language;
          ProbeClearJournals();
          DrawStory(g);
          // A copy: measuring a glyph draws it, and the journal grows.
          const std::vector<DrawCall> calls = ProbeDrawJournal();
          for (const DrawCall& c : calls) {
            if (c.op != DrawOp::At || glyphs.count(c.handle) == 0) continue;
            InkBox glyph = InkOf(c.handle);
            if (!glyph.Empty())
              text.Add({c.x + glyph.x0, c.y + glyph.y0, c.x + glyph.x1, c.y + glyph.y1});
          }
        }
    return text;
  }

  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
  std::set<int> glyphs;
  std::map<int, InkBox> ink;
};

TEST_F(StoryWindowFit, EveryPagesLinesStandOnTheTextBoxGlassWithAirAround) {
  const InkBox text = AllStoryText();
  ASSERT_FALSE(text.Empty());
  ClearScreen();
  SetBlendMode(kBlendNone, 0);
  DrawImageAt(0, 0, g.assets.story_window_image, 1);
  const std::vector<uint32_t> window(ProbeBackBuffer(),
                                     ProbeBackBuffer() + kScreenWidth * kScreenHeight);
  const uint32_t glass = window[((text.y0 + text.y1) / 2) * kScreenWidth + (text.x0 + text.x1) / 2];
  // Plain glass: no border, frame or ornament, and not under the page's picture.
  auto plain = [&](int x0, int y0, int x1, int y1) {
    if (x0 < 0 || y0 < 0 || x1 >= kScreenWidth || y1 >= kScreenHeight) return false;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        bool picture = x >= kPictureX0 && x < kPictureX1 && y >= kPictureY0 && y < kPictureY1;
        if (picture || window[y * kScreenWidth + x] != glass) return false;
      }
    return true;
  };
  // Plain lines next to the text, counted outward from it.
  auto rows_above = [&](int x0, int x1) {
    int n = 0;
    while (plain(x0, text.y0 - 1 - n, x1, text.y0 - 1 - n)) ++n;
    return n;
  };
  int below = 0, left = 0, right = 0;
  while (plain(text.x0, text.y1 + 1 + below, text.x1, text.y1 + 1 + below)) ++below;
  while (plain(text.x0 - 1 - left, text.y0, text.x0 - 1 - left, text.y1)) ++left;
  while (plain(text.x1 + 1 + right, text.y0, text.x1 + 1 + right, text.y1)) ++right;
  // The picture ends ten rows above the first line and its bezel takes one of
  // them: no border may pass there. Beside the picture the box keeps more.
  constexpr int kUnderPicture = 9;
  constexpr int kAir = 14;
  EXPECT_GE(rows_above(kPictureX0, kPictureX1 - 1), kUnderPicture);
  EXPECT_GE(rows_above(text.x0, kPictureX0 - 20), kAir) << "where the lines begin";
  EXPECT_GE(left, kAir);
  EXPECT_GE(right, kAir);
  EXPECT_GE(below, kAir);
  // Nor does a rounded corner of the box cut into that air.
  EXPECT_TRUE(plain(text.x0 - kAir, text.y0 - kUnderPicture, text.x1 + kAir, text.y1 + kAir));
}

}  // namespace
