// A player of our own: it follows the ball with the paddle, retries lost
// balls, skips story pages and answers every prompt. It plays the real game
// through the real frame loop, so these runs catch faults that only show
// where the parts of the game meet (under the sanitizers, every memory fault).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/core/frame_loop.h"
#include "game/data/data_files.h"
#include "game/play/stage_start.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

constexpr int kFieldLeft = 160;
constexpr int kFieldRight = 479;
constexpr int kBallSize = 13;

// Where the ball will cross the paddle's height, folded at the side walls.
int PredictLandingX(const Play& p) {
  if (p.ball_vy <= 0.0) return p.ball_x + kBallSize / 2;
  const double frames = (p.paddle_y - (p.ball_y + kBallSize)) / p.ball_vy;
  double x = p.ball_x + p.ball_vx * std::max(0.0, frames);
  const double low = kFieldLeft, high = kFieldRight - kBallSize;
  const double span = high - low;
  double folded = std::fmod(x - low, 2 * span);
  if (folded < 0) folded += 2 * span;
  x = folded <= span ? low + folded : high - (folded - span);
  return static_cast<int>(x) + kBallSize / 2;
}

// The keys the bot holds in a frame of play.
void PlayKeys(const Game& g, unsigned char keys[256], bool alternate) {
  const Play& p = g.play;
  if (p.end_counter > 0) {
    keys[kKeyR] = 1;  // a lost ball: always try again
    return;
  }
  if (p.ball_state == 0 && alternate) keys[kKeySpace] = 1;
  const int centre = p.paddle_x + p.paddle_w / 2;
  // Aim a little off the middle so the ball does not settle into one path.
  const int target = PredictLandingX(p) + ((g.play.play_frames / 600) % 3 - 1) * 8;
  const int wanted_v = std::clamp((target - centre) / 3, -p.paddle_v_max, p.paddle_v_max);
  if (p.paddle_v < wanted_v) keys[kKeyRight] = 1;
  if (p.paddle_v > wanted_v) keys[kKeyLeft] = 1;
  if (p.paddle_v == wanted_v) keys[kKeyDown] = 1;  // keep the speed
}

class Bot {
 public:
  explicit Bot(const Game& g) : g_(g) {
    ProbeSetKeySource([this](unsigned char keys[256]) { return Next(keys); });
  }
  // Until the game has this many retries, the bot lets every ball go.
  void LoseUntilRetries(int retries) { lose_until_retries_ = retries; }

 private:
  bool Next(unsigned char keys[256]) {
    std::fill(keys, keys + 256, 0);
    const long long frame = ProbeFrameCount();
    const bool waiting = frame == last_frame_;  // the after-stage wait consumes frames too
    last_frame_ = frame;
    ++calls_;
    if (waiting) {
      if (calls_ % 2 == 0) keys[kKeyReturn] = 1;
      return true;
    }
    const bool alternate = ++frames_ % 2 == 0;
    switch (g_.scene) {
      case kScenePlay:
        if (g_.retry_count < lose_until_retries_ && g_.play.end_counter == 0) {
          if (g_.play.ball_state == 0 && alternate) keys[kKeySpace] = 1;
          keys[g_.play.ball_x < 320 ? kKeyRight : kKeyLeft] = 1;  // away from the ball
        } else {
          PlayKeys(g_, keys, alternate);
        }
        break;
      case kSceneTitleMenu:
      case kSceneStory:
      case kSceneRanking:
      case kSceneNameInput:
        if (alternate) keys[kKeyReturn] = 1;
        break;
      default:
        break;
    }
    return true;
  }

  const Game& g_;
  long long frames_ = 0;
  long long calls_ = 0;
  long long last_frame_ = -1;
  int lose_until_retries_ = 0;
};

// What must hold in every frame, whatever happens in the game.
void CheckInvariants(const Game& g) {
  const Play& p = g.play;
  ASSERT_GE(g.score, 0);
  ASSERT_GE(g.retry_count, 0);
  ASSERT_TRUE(g.scene >= -1 && g.scene <= 8) << g.scene;
  if (g.scene == kScenePlay && p.ball_state == 2 && p.end_counter == 0) {
    ASSERT_GE(p.ball_x, kFieldLeft - 40);
    ASSERT_LE(p.ball_x, kFieldRight + 40);
  }
  if (g.scene == kScenePlay) {
    ASSERT_GE(p.paddle_x, kFieldLeft);
    ASSERT_LE(p.paddle_x + p.paddle_w, kFieldRight);
  }
}

// Every stage of the replay list, played by the bot for a while.
TEST(Playthrough, EveryReplayableStageRunsUnderTheBot) {
  const int stages[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 21, 22, 23, 24, 25, 27, 28};
  for (int stage : stages) {
    SCOPED_TRACE(stage);
    ScratchDir dir;
    dir.LinkGeneratedAssets();
    HeadlessKit kit(static_cast<unsigned>(stage));
    Game g{};
    StartGame(g);
    ProbeEnableJournals(false);
    ProbeSetRasterize(false);
    Bot bot(g);
    StartMemoryStage(g, stage);
    g.memory_mode = 1;
    g.scene = kScenePlay;
    long long frames = 0;
    while (frames < 4000 && g.scene == kScenePlay && RunFrame(g)) {
      ++frames;
      CheckInvariants(g);
      if (HasFatalFailure()) return;
    }
    // The replay either goes on or has ended back on the title or the list.
    EXPECT_TRUE(g.scene == kScenePlay || g.scene == kSceneTitleFade || g.scene == kSceneMemoryList)
        << g.scene;
  }
}

// What a whole game through the bot went through.
struct GameRoad {
  std::vector<int> planets;  // the main stages played, in order
  std::string road;          // every stage played, for messages
  int final_score = -1;      // the score the ranking compared
  bool saw_ranking = false;
  bool told_sad_ending = false;
};

// Plays a new game from the title until the ranking has been left.
GameRoad PlayWholeGame(Game& g) {
  GameRoad result;
  int last_stage = -1;
  for (long long frames = 0; frames < 300000 && RunFrame(g); ++frames) {
    CheckInvariants(g);
    if (::testing::Test::HasFatalFailure()) break;
    if (g.scene == kScenePlay && g.stage_no != last_stage) {
      last_stage = g.stage_no;
      result.road += std::to_string(g.stage_no) + " ";
      if (g.stage_no <= 11) result.planets.push_back(g.stage_no);
    }
    if (!result.saw_ranking && g.scene == kSceneRankingFade) result.final_score = g.score;
    result.told_sad_ending =
        result.told_sad_ending || (g.scene == kSceneStory && g.story_part == 1);
    result.saw_ranking = result.saw_ranking || g.scene == kSceneRanking;
    if (result.saw_ranking && g.scene == kSceneTitleMenu) break;
  }
  return result;
}

bool RankingFileHolds(int score) {
  Game saved{};
  LoadRankingFile(saved);
  for (const RankEntry& row : saved.ranking) {
    if (row.score == score) return true;
  }
  return false;
}

// A whole game from the title menu: every planet in order with the bonus
// stages the bot's play opens, the sun ending, the ranking and its file.
TEST(Playthrough, ANewGameRunsFromTheTitleToTheRanking) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  HeadlessKit kit(3);
  Game g{};
  StartGame(g);
  ProbeEnableJournals(false);
  ProbeSetRasterize(false);
  Bot bot(g);
  const GameRoad road = PlayWholeGame(g);
  const std::vector<int> every_planet = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(road.planets, every_planet) << "the bot went " << road.road;
  ASSERT_TRUE(road.saw_ranking);
  EXPECT_GT(road.final_score, 13000);
  EXPECT_FALSE(road.told_sad_ending);
  EXPECT_TRUE(RankingFileHolds(road.final_score)) << "the score beat the fifth row";
}

// With 30 retries before the earth the game ends there, in the sad ending.
TEST(Playthrough, ThirtyRetriesEndTheGameAtTheEarth) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  HeadlessKit kit(5);
  Game g{};
  StartGame(g);
  ProbeEnableJournals(false);
  ProbeSetRasterize(false);
  Bot bot(g);
  bot.LoseUntilRetries(30);
  const GameRoad road = PlayWholeGame(g);
  const std::vector<int> to_the_earth = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(road.planets, to_the_earth) << "the bot went " << road.road;
  EXPECT_GE(g.retry_count, 30);
  EXPECT_TRUE(road.told_sad_ending);
  EXPECT_TRUE(road.saw_ranking);
}

}  // namespace
