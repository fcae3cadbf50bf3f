// The music rule through one game's moments, read from the kit's sound
// journal: which tune starts, stops or changes level when, and the volumes.
#include "game/core/music.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/core/settings.h"
#include "game/play/stage_start.h"
#include "game/screens/story.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

// Levels 0 to 7 index the music table and 0 to 10 the effects table. Anything below a table gives
// 0 and anything above gives 255, so level 3 gives music volume 45, level -1 gives 0, and even 1
// << 30 clamps to 255.
TEST(SoundLevels, EachLevelGivesItsKitVolumeAndLevelsOutsideTheTablesStopAtTheirEnds) {
  const int music[8] = {0, 2, 15, 45, 91, 137, 209, 255};
  const int effects[11] = {0, 2, 10, 25, 48, 79, 117, 163, 216, 234, 255};
  for (int level = 0; level < 8; ++level) EXPECT_EQ(MusicVolumeForLevel(level), music[level]);
  for (int level = 0; level < 11; ++level) EXPECT_EQ(EffectVolumeForLevel(level), effects[level]);
  EXPECT_EQ(MusicVolumeForLevel(-1), 0);
  EXPECT_EQ(MusicVolumeForLevel(8), 255);
  EXPECT_EQ(MusicVolumeForLevel(1 << 30), 255);
  EXPECT_EQ(EffectVolumeForLevel(-100), 0);
  EXPECT_EQ(EffectVolumeForLevel(11), 255);
}

using HandleOf = int (*)(const Game&);

// One expected entry of the sound journal. The handle is a function rather than a number because
// it is read from the game's assets only after the moment has run, so handles assigned by a load
// are already in place.
struct ExpectedCall {
  SoundOp op;
  HandleOf handle;
  int value;  // Start: mode; Level: level; LoopStart: milliseconds; Load: voices
};

// A step of the game: `what` labels failures through SCOPED_TRACE, `act` runs on the shared game,
// and `calls` lists the journal entries in order. An empty list demands that no sound call is made
// at all.
struct Moment {
  const char* what;
  void (*act)(Game&, HeadlessKit&);
  std::vector<ExpectedCall> calls;
};

int TitleTune(const Game& g) {
  return g.assets.title_bgm;
}
int ResultTune(const Game& g) {
  return g.assets.result_bgm;
}
int Decide(const Game& g) {
  return g.assets.se_decide;
}
int Pluto(const Game& g) {
  return g.assets.stage_bgm[0];
}
int Neptune(const Game& g) {
  return g.assets.stage_bgm[1];
}
// The bonus tunes are indexed by stage number (21, 22, 28), while the planet tunes are indexed by
// stage number minus one, so pluto, stage 1, is at index 0.
int Moons1(const Game& g) {
  return g.assets.bonus_bgm[21];
}
int Moons2(const Game& g) {
  return g.assets.bonus_bgm[22];
}
int Moon(const Game& g) {
  return g.assets.bonus_bgm[28];
}
int BadEnd(const Game& g) {
  return g.assets.bad_end_bgm;
}

// Queues n idle frames in the kit before running them, so RunFrames has input for every frame; a
// failed ASSERT leaves only this helper.
void Frames(Game& g, HeadlessKit& kit, int n) {
  kit.Idle(n);
  ASSERT_TRUE(RunFrames(g, n));
}

// Sets the cursor directly instead of stepping to it. As the moments use it, 0 is start, 1 the
// ranking and 2 the config screen.
void Choose(Game& g, HeadlessKit& kit, int item) {
  g.title.menu_cursor = item;
  kit.Hold({kKeyReturn});
  ASSERT_TRUE(RunFrames(g, 1));
}

// The screens that hand back to the title leave both fade values at 0.
void BackToTheTitle(Game& g, HeadlessKit& kit) {
  // 255 frames matches the first fade-in (1 + 254); the moments that use this expect no second
  // start of the title tune.
  g.scene = kSceneTitleFade;
  g.fade_a = 0;
  g.fade_b = 0;
  Frames(g, kit, 255);
}

// What the play scene does with the music at a launch and at a stage's end.
void Launch(Game& g, HeadlessKit&) {
  // Switching from 0 to the stage tune starts it looping; the second launch in the moments expects
  // nothing because the tune is already playing.
  SwitchMusic(g, 0, StageTune(g));
}
void EndStageAndGoTo(Game& g, int next) {
  // StageTune is read before stage_no changes, so this stops the ending stage's tune; the moments
  // show a Stop only when that tune was actually playing.
  SwitchMusic(g, StageTune(g), 0);
  g.stage_no = next;
  StartNextStage(g);
}

// The moments run in order on one game and depend on each other: loaded tunes, the playing flag
// and the music setting all carry over, so reordering them changes the expected calls.
const Moment kOneGame[] = {
    {"the title fade's first frame starts the title tune, looping",
     [](Game& g, HeadlessKit& kit) { Frames(g, kit, 1); },
     {{SoundOp::Start, TitleTune, kPlayLoop}}},
    {"the rest of the fade-in leaves it playing",
     [](Game& g, HeadlessKit& kit) { Frames(g, kit, 254); },
     {}},
    {"the config screen and back: the title tune plays on",
     [](Game& g, HeadlessKit& kit) {
       Choose(g, kit, 2);
       BackToTheTitle(g, kit);
     },
     {{SoundOp::Start, Decide, kPlayOnce}}},
    {"the ranking and back: the title tune plays on",
     [](Game& g, HeadlessKit& kit) {
       Choose(g, kit, 1);
       BackToTheTitle(g, kit);
     },
     {{SoundOp::Start, Decide, kPlayOnce}}},
    {"start: the title tune stops and pluto's is loaded at the music volume",
     [](Game& g, HeadlessKit& kit) { Choose(g, kit, 0); },
     {{SoundOp::Start, Decide, kPlayOnce},
      {SoundOp::Stop, TitleTune, 0},
      {SoundOp::Load, Pluto, 3},
      {SoundOp::Level, Pluto, 255}}},
    {"the opening plays no tune", [](Game& g, HeadlessKit& kit) { Frames(g, kit, 200); }, {}},
    {"the launch starts pluto's tune", Launch, {{SoundOp::Start, Pluto, kPlayLoop}}},
    {"a retry and the launch after it leave the tune playing", Launch, {}},
    {"a new level reaches the title, result and loaded planet tunes",
     [](Game& g, HeadlessKit&) {
       // Level 3 maps to kit volume 45. Only the tunes loaded so far are levelled, so neptune is
       // left out.
       g.settings[kSettingBgm].value = 3;
       ApplyMusicVolume(g);
     },
     {{SoundOp::Level, TitleTune, 45},
      {SoundOp::Level, ResultTune, 45},
      {SoundOp::Level, Pluto, 45}}},
    {"pluto won: its bonus stage starts its tune at once",
     [](Game& g, HeadlessKit&) {
       // Back to level 7 (255) so every later load is levelled at 255. Moons1 loops from 2928 ms
       // and, unlike the moon, starts at once.
       g.settings[kSettingBgm].value = 7;
       EndStageAndGoTo(g, 21);
     },
     {{SoundOp::Stop, Pluto, 0},
      {SoundOp::Load, Moons1, 3},
      {SoundOp::LoopStart, Moons1, 2928},
      {SoundOp::Level, Moons1, 255},
      {SoundOp::Start, Moons1, kPlayLoop}}},
    {"moons1 over: neptune's tune waits for the launch",
     [](Game& g, HeadlessKit&) { EndStageAndGoTo(g, 2); },
     {{SoundOp::Stop, Moons1, 0}, {SoundOp::Load, Neptune, 3}, {SoundOp::Level, Neptune, 255}}},
    {"moon: its tune loops from 38918 ms and waits for the launch",
     [](Game& g, HeadlessKit& kit) {
       // Launching first makes neptune play, so its Stop appears before the moon is loaded.
       Launch(g, kit);
       EndStageAndGoTo(g, 28);
     },
     {{SoundOp::Start, Neptune, kPlayLoop},
      {SoundOp::Stop, Neptune, 0},
      {SoundOp::Load, Moon, 3},
      {SoundOp::LoopStart, Moon, 38918},
      {SoundOp::Level, Moon, 255}}},
    {"a stage reached again is not loaded again",
     [](Game& g, HeadlessKit&) { EndStageAndGoTo(g, 2); },
     {{SoundOp::Level, Neptune, 255}}},
    {"past the sun there is no tune to load or level",
     [](Game& g, HeadlessKit&) { EndStageAndGoTo(g, 12); },
     {}},
    {"a replayed bonus stage waits for the launch",
     [](Game& g, HeadlessKit&) { StartMemoryStage(g, 22); },
     {{SoundOp::Load, Moons2, 3},
      {SoundOp::LoopStart, Moons2, 2928},
      {SoundOp::Level, Moons2, 255}}},
    {"the earth's sad ending loads its tune at the music volume",
     [](Game& g, HeadlessKit&) {
       g.bgm_playing = 0;
       // Loads the sad ending's tune and levels it without starting it; the start is left to the
       // story.
       PrepareBadEndMusic(g);
     },
     {{SoundOp::Load, BadEnd, 3}, {SoundOp::Level, BadEnd, 255}}},
    {"its story starts it once, and only once",
     [](Game& g, HeadlessKit& kit) {
       // Story part 1 is the sad ending (see kEndings). Thirty frames must start its tune exactly
       // once, playing once.
       g.scene = kSceneStory;
       g.story_part = 1;
       Frames(g, kit, 30);
     },
     {{SoundOp::Start, BadEnd, kPlayOnce}}},
};

// The journal is cleared before each moment so only that moment's calls are compared. The size is
// asserted before the loop so indexing stays in range.
TEST(MusicRule, OneGamesMomentsPlayStopAndLevelTheRightTunes) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  HeadlessKit kit;
  Game g{};
  StartGame(g);
  for (const Moment& m : kOneGame) {
    SCOPED_TRACE(m.what);
    ProbeClearJournals();
    m.act(g, kit);
    const std::vector<SoundCall>& journal = ProbeSoundJournal();
    ASSERT_EQ(journal.size(), m.calls.size());
    for (size_t i = 0; i < journal.size(); ++i) {
      EXPECT_EQ(journal[i].op, m.calls[i].op) << "call " << i;
      EXPECT_EQ(journal[i].handle, m.calls[i].handle(g)) << "call " << i;
      EXPECT_EQ(journal[i].value, m.calls[i].value) << "call " << i;
    }
  }
}

// The two endings as the story shows them in English: each plays its own tune
// once and fades it out with its last page.
struct Ending {
  const char* name;
  int story_part;
  int last_page;
  int english_hold;  // frames at full alpha and one, per page
  void (*prepare)(Game&);
  // A pointer to member, so one fixture reads either ending's handle as g.assets.*tune.
  int Assets::*tune;
};

// Names the parameter in gtest's output.
void PrintTo(const Ending& e, std::ostream* out) {
  *out << e.name;
}

// last_page is the index of the final page, the first being 0: a page lasts 168 frames plus
// english_hold, so 383 for the sad ending and 448 for the sun ending.
const Ending kEndings[] = {
    {"SadEnding", 1, 13, 215, PrepareBadEndMusic, &Assets::bad_end_bgm},
    {"SunEnding", 3, 7, 280, PrepareSunEndMusic, &Assets::sun_end_bgm},
};

// Sets up an ending's first page as the stage end hands it to the story.
class EndingFade : public ::testing::TestWithParam<Ending> {
 protected:
  // The tune is prepared before the story starts, and English is chosen so the page timing uses
  // english_hold.
  void SetUp() override {
    dir.LinkGeneratedAssets();
    StartGame(g);
    GetParam().prepare(g);
    g.scene = kSceneStory;
    g.story_part = GetParam().story_part;
    g.settings[kSettingLanguage].value = kLanguageEnglish;
  }
  int Tune() const { return g.assets.*GetParam().tune; }
  // Levels the story gave the tune, and whether it was stopped, over `frames` frames.
  std::vector<int> RunStory(int frames, int* stops, int* starts) {
    ProbeClearJournals();
    // Calls UpdateStory directly and stops as soon as the scene leaves the story, so extra frames
    // never run another scene.
    for (int i = 0; i < frames && g.scene == kSceneStory; ++i) UpdateStory(g);
    std::vector<int> levels;
    *stops = *starts = 0;
    for (const SoundCall& c : ProbeSoundJournal()) {
      // Calls on other handles are ignored; only this ending's tune is counted.
      if (c.handle != Tune()) continue;
      if (c.op == SoundOp::Level) levels.push_back(c.value);
      *stops += c.op == SoundOp::Stop ? 1 : 0;
      *starts += c.op == SoundOp::Start ? 1 : 0;
    }
    return levels;
  }

  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
};

TEST_P(EndingFade, TheTuneFadesWithTheLastPageThenStopsAndGetsItsLevelBack) {
  const Ending& e = GetParam();
  ASSERT_GT(Tune(), 0);
  const int page_frames = 168 + e.english_hold;
  // For the sad ending: 84 + 215 = 299, so the first run is 13 × 383 + 298 = 5277 frames, stopping
  // one frame short of the first drop.
  const int fade_start = 84 + e.english_hold;  // the first drop, 1-based
  int stops = 0;
  int starts = 0;
  EXPECT_TRUE(RunStory(e.last_page * page_frames + fade_start - 1, &stops, &starts).empty())
      << "the level stays until the last page fades";
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 0);
  for (const SoundCall& c : ProbeSoundJournal()) {
    if (c.op == SoundOp::Start && c.handle == Tune()) {
      EXPECT_EQ(c.value, kPlayOnce);
    }
  }
  ASSERT_EQ(g.story.page, e.last_page);

  // The level falls from 252 to 3 in steps of 3, which is 84 frames, and one more frame stops the
  // tune and restores 255: 85 levels in all.
  const std::vector<int> levels = RunStory(85, &stops, &starts);
  std::vector<int> expected;
  for (int alpha = 252; alpha >= 3; alpha -= 3) expected.push_back(alpha);
  expected.push_back(255);  // given back once the tune has stopped
  EXPECT_EQ(levels, expected);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(starts, 0);
  // The end of the fade hands over to the ranking fade and clears the playing flag and the story
  // part.
  EXPECT_EQ(g.scene, kSceneRankingFade);
  EXPECT_EQ(g.bgm_playing, 0);
  EXPECT_EQ(g.story_part, 0);
}

TEST_P(EndingFade, TheFadeFollowsTheMusicLevelAndTheNextVisitStartsAfresh) {
  const Ending& e = GetParam();
  g.settings[kSettingBgm].value = 4;  // 36 percent, kit volume 91
  ProbeClearJournals();
  e.prepare(g);  // every visit to the ending gives its tune the music volume
  ASSERT_FALSE(ProbeSoundJournal().empty());
  EXPECT_EQ(ProbeSoundJournal().back().op, SoundOp::Level);
  EXPECT_EQ(ProbeSoundJournal().back().handle, Tune());
  EXPECT_EQ(ProbeSoundJournal().back().value, 91);
  // Jumping straight to the last page skips the long run-up of the first test.
  g.story.page = e.last_page;
  int stops = 0;
  int starts = 0;
  const std::vector<int> levels = RunStory(1000, &stops, &starts);
  ASSERT_EQ(levels.size(), 85u);
  // The fade scales alpha by the setting's 36 percent: 36 × 252 / 100 = 90 in integers, and 36 × 3
  // / 100 = 1. The final level restores the music volume, 91, not 255.
  EXPECT_EQ(levels.front(), 36 * 252 / 100);
  EXPECT_EQ(levels[levels.size() - 2], 36 * 3 / 100);
  EXPECT_EQ(levels.back(), 91);

  // A later game's ending: its first page, the tune from its start.
  g.scene = kSceneStory;
  // Entering the story again with the same part starts at page 0 with alpha 3 and starts the tune
  // afresh.
  g.story_part = e.story_part;
  RunStory(1, &stops, &starts);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(g.story.page, 0);
  EXPECT_EQ(g.story.page_alpha, 3);
}

// Test names come from the Ending's name.
INSTANTIATE_TEST_SUITE_P(BothEndings, EndingFade, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
