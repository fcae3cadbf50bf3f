// Start-up, the key counters and the two ways out, on the real frame loop.
#include "game/core/startup.h"

#include <gtest/gtest.h>

#include "game/core/frame_loop.h"
#include "game/data/data_files.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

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
