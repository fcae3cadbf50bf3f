// Start-up, the key counters and the two ways out, on the real frame loop.
#include "game/core/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/frame_loop.h"
#include "game/core/music.h"
#include "game/data/data_files.h"
#include "game/play/lost_ball.h"
#include "game/play/stage_start.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"
#include "support/runner.h"

namespace {

// A key the play scene never reads: it ends the wait after a stage and nothing else.
constexpr int kKeyA = 30;

// The last level the sound journal gave each handle.
int LastLevel(int handle) {
  int level = -1;
  for (const SoundCall& c : ProbeSoundJournal()) {
    if (c.op == SoundOp::Level && c.handle == handle) level = c.value;
  }
  return level;
}

TEST(StartUp, WithNoDataFilesTheBuiltInSettingsApply) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  HeadlessKit kit;
  Game g{};
  StartGame(g);

  const int expected[kSettingCount] = {7, 8, 6, 8, 1};
  for (int row = 0; row < kSettingCount; ++row) EXPECT_EQ(g.settings[row].value, expected[row]);
  EXPECT_GT(g.assets.title_bgm, 0);
  EXPECT_EQ(LastLevel(g.assets.title_bgm), 255);
  EXPECT_EQ(LastLevel(g.assets.result_bgm), 255);
  const Assets& a = g.assets;
  for (int effect :
       {a.se_pon, a.se_pin, a.se_gan, a.se_select, a.se_decide, a.se_return, a.se_samp01,
        a.se_bonus, a.se_success, a.se_failure, a.se_count[0], a.se_count[1], a.se_count[2]}) {
    EXPECT_GT(effect, 0);
    EXPECT_EQ(LastLevel(effect), 216);
  }
  EXPECT_EQ(g.play.ball_speed, 6.0f);
  EXPECT_EQ(g.play.paddle_v_max, 8);
  EXPECT_EQ(g.cleared_count, 0);
  EXPECT_EQ(ProbeCaptionJournal(),
            (std::vector<std::string>{"NowLoading...", "VIRELLO - The Solvenmar"}));
  EXPECT_EQ(g.scene, kSceneTitleFade);
  EXPECT_EQ(g.fade_a, 0);
  EXPECT_EQ(g.fade_b, 0);
}

// Every handle the game has filled so far holds a picture or a sound: a path
// that names no generated file would leave -1 there, or, for a sheet, no cell.
void ExpectNothingFailed(const Game& g, const char* when) {
  SCOPED_TRACE(when);
  static_assert(sizeof(Assets) % sizeof(int) == 0, "Assets holds only handles");
  int handles[sizeof(Assets) / sizeof(int)];
  std::memcpy(handles, &g.assets, sizeof handles);
  for (size_t i = 0; i < std::size(handles); ++i) {
    EXPECT_NE(handles[i], -1) << "handle " << i << " of the assets record";
  }
  struct Sheet {
    const int* cells;
    int made;
  };
  const Assets& a = g.assets;
  const Sheet sheets[] = {
      {a.ball_images, 3},       {a.digits_mini, 10},     {a.font_sys1, 45},
      {a.font_sys2, 45},        {a.font_detail, 50},     {a.font_detail_plus, 50},
      {a.font_kana, 115},       {a.opening_frames, 3},   {a.earth_bad_frames, 14},
      {a.earth_true_frames, 5}, {a.sun_normal_frames, 8}};
  for (const Sheet& sheet : sheets) {
    for (int cell = 0; cell < sheet.made; ++cell) EXPECT_GT(sheet.cells[cell], 0);
  }
  EXPECT_FALSE(FileExists("Log.txt")) << ReadText("Log.txt");
}

// Plays the stage in stage_no to its end on the frame loop: its grid cleared,
// the countdown, then the wait for a key, which a press of A ends.
void EndStageOnTheFrameLoop(Game& g, HeadlessKit& kit) {
  StartNextStage(g);
  g.scene = kScenePlay;
  for (int32_t& cell : g.play.cells) cell = 0;
  kit.Idle(40);
  kit.Hold({kKeyA});
  for (int frame = 0; frame < 60 && g.scene == kScenePlay; ++frame) {
    ASSERT_TRUE(RunFrames(g, 1));
  }
  ASSERT_EQ(g.scene, kSceneStory);
}

// The generated set holds every file the game asks for, at start-up and at
// each later load: a new game's paddle, every retry's paddle, every stage's
// tune and both endings' tunes.
TEST(StartUp, TheGeneratedSetFillsEveryHandleAtStartUpAndAtEveryLaterLoad) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  HeadlessKit kit;
  Game g{};
  StartGame(g);
  ExpectNothingFailed(g, "start-up");

  StartNewGame(g);
  EXPECT_GT(g.assets.paddle_image, 0);
  // Retries on pluto give every paddle picture in turn, the eleventh from the 60th.
  for (int retry = 1; retry <= 60; ++retry) {
    RetryAfterLostBall(g);
    ASSERT_GT(g.assets.paddle_image, 0) << "retry " << retry;
  }
  ExpectNothingFailed(g, "every paddle");

  for (int stage : {2, 3, 4, 5, 6, 7, 9, 10, 21, 22, 23, 24, 25, 27, 28}) {
    g.stage_no = stage;
    StartNextStage(g);
    EXPECT_GT(StageTune(g), 0) << "stage " << stage;
  }
  // The earth after thirty retries leads to the sad ending, the sun to its own.
  g.stage_no = 8;
  EndStageOnTheFrameLoop(g, kit);
  EXPECT_GT(g.assets.bad_end_bgm, 0);
  g.story_part = 3;
  g.stage_no = 11;
  EndStageOnTheFrameLoop(g, kit);
  EXPECT_GT(g.assets.sun_end_bgm, 0);

  for (int entry = 0; entry < 11; ++entry) EXPECT_GT(g.assets.stage_bgm[entry], 0) << entry;
  ExpectNothingFailed(g, "every stage and both endings");
}

TEST(StartUp, OnlyFlagsThatHoldExactlyOneCount) {
  ScratchDir dir;
  Game written{};
  const int32_t flags[kClearFlagCount] = {1, 1, 2, -1, 1, 0, 0, 0, 0,   0,
                                          0, 0, 0, 0,  0, 0, 0, 0, 256, 1};
  std::copy(std::begin(flags), std::end(flags), written.clear_flags);
  SaveClearFlagsFile(written);

  HeadlessKit kit;
  Game g{};
  StartGame(g);
  EXPECT_EQ(g.cleared_count, 4);
  EXPECT_EQ(g.clear_flags[2], 2) << "flags are kept as read";
}

TEST(StartUp, MissingAssetsLeaveFailedHandlesAndTheGameRuns) {
  ScratchDir dir;  // no asset folders at all
  HeadlessKit kit;
  Game g{};
  StartGame(g);
  EXPECT_EQ(g.assets.back_image, -1);
  EXPECT_EQ(g.assets.stage_bg[6], 0) << "the asteroid belt has no picture";
  EXPECT_EQ(g.assets.title_bgm, -1);
  EXPECT_EQ(g.assets.font_sys1[0], 0) << "a failed sheet fills no handle";
  EXPECT_TRUE(RunFrames(g, 30));
}

TEST(KeyCounters, AHeldKeyCountsUpAndIsPressedOnlyInItsFirstFrame) {
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
  StartGame(g);
  kit.Hold({kKeySpace}, 90);
  kit.Idle(1);
  int pressed_frames = 0;
  for (int frame = 1; frame <= 90; ++frame) {
    ASSERT_TRUE(RunFrames(g, 1));
    EXPECT_EQ(g.key_count[kKeySpace], frame);
    pressed_frames += KeyPressed(g, kKeySpace) ? 1 : 0;
  }
  EXPECT_EQ(pressed_frames, 1);
  ASSERT_TRUE(RunFrames(g, 1));
  EXPECT_EQ(g.key_count[kKeySpace], 0);
}

TEST(WaysOut, QuitWritesTheClearFlagsEvenUnchangedAndClosingWritesNothing) {
  {
    ScratchDir dir;
    HeadlessKit kit;
    Game g{};
    StartGame(g);
    ASSERT_TRUE(RunFrames(g, 3));
    kit.CloseWindow();
    EXPECT_FALSE(RunFrames(g, 1));
    EXPECT_FALSE(FileExists(kClearFlagsFileName));
    EXPECT_FALSE(FileExists(kSettingsFileName));
    EXPECT_FALSE(FileExists(kRankingFileName));
  }
  {
    ScratchDir dir;
    HeadlessKit kit;
    Game g{};
    StartGame(g);
    QuitGame(g);
    EXPECT_EQ(ProbeCaptionJournal().back(), "NowSaving...");
    EXPECT_EQ(ReadFileBytes(kClearFlagsFileName), std::vector<unsigned char>(80, 0));
    EXPECT_FALSE(FileExists(kSettingsFileName));
  }
}

}  // namespace
