// A scripted tour of every screen, painted once the plain way (every pixel
// blended in full) and once the fast way in the same process: every presented
// frame must be the same, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <set>
#include <vector>

#include "game/core/frame_loop.h"
#include "game/play/stage_start.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

struct TourRecord {
  std::vector<uint64_t> frame_hashes;  // one for every presented frame
  std::set<int> scenes;                // every scene a frame showed
  std::set<int> stages;                // every stage a frame of play showed
  int approach_frames = 0;             // frames with a planet growing on the card
};

uint64_t HashFrame(const uint32_t* pixels) {
  uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    hash = (hash ^ pixels[i]) * 1099511628211ull;
  }
  return hash;
}

// Holds `keys` for `frames` frames.
void Hold(HeadlessKit& kit, Game& g, std::initializer_list<int> keys, int frames = 1) {
  kit.Hold(keys, frames);
  ASSERT_TRUE(RunFrames(g, frames));
}

// A ball launched and the paddle swept from side to side.
void PlayFor(HeadlessKit& kit, Game& g, int frames) {
  Hold(kit, g, {kKeySpace}, 2);
  for (int done = 2; done < frames; done += 40) {
    Hold(kit, g, {kKeyRight}, 20);
    Hold(kit, g, {kKeyLeft}, 20);
  }
}

// From the top of the title menu, `downs` items down and chosen.
void ChooseMenuItem(HeadlessKit& kit, Game& g, int downs, int expected_scene) {
  ASSERT_EQ(g.scene, kSceneTitleMenu);
  g.title.menu_cursor = 0;
  for (int i = 0; i < downs; ++i) {
    Hold(kit, g, {kKeyDown});
    Hold(kit, g, {}, 3);
  }
  Hold(kit, g, {kKeyReturn});
  ASSERT_EQ(g.scene, expected_scene);
}

// Every leg starts from power-on with every stage counted as cleared, so the
// memory list offers replays. A frame that waits for more keys than the leg holds
// ends the game, and the leg fails rather than waiting for ever.
void StartLeg(Game& g, HeadlessKit& kit) {
  kit.CloseWindow();
  StartGame(g);
  for (int32_t& flag : g.clear_flags) flag = 1;
}

// The title cross-fades in, the cursor wanders, "start", the opening story, and
// pluto growing on the card.
void OpeningLeg(Game& g, HeadlessKit& kit) {
  StartLeg(g, kit);
  Hold(kit, g, {}, 260);
  for (int key : {kKeyDown, kKeyDown, kKeyUp, kKeyUp}) {
    Hold(kit, g, {key});
    Hold(kit, g, {}, 4);
  }
  ChooseMenuItem(kit, g, 0, kSceneStory);

  // The first page fades in and holds on its own, the second is skipped, the
  // third is lifted halfway through its fade-in.
  Hold(kit, g, {}, 100);
  Hold(kit, g, {kKeyReturn});
  Hold(kit, g, {}, 90);
  Hold(kit, g, {kKeyReturn});
  Hold(kit, g, {}, 1);
  Hold(kit, g, {kKeyReturn});
  Hold(kit, g, {}, 84);
  Hold(kit, g, {}, 40);
  Hold(kit, g, {kKeyReturn});
  Hold(kit, g, {}, 1);
  Hold(kit, g, {kKeyReturn});
  Hold(kit, g, {}, 84);
  ASSERT_EQ(g.scene, kScenePlay);
  PlayFor(kit, g, 400);
}

// Replays: saturn's approach, mercury's approach in front of a grown sun, the
// sun and its storm, the earth's moon, a bonus stage.
void ReplaysLeg(Game& g, HeadlessKit& kit) {
  StartLeg(g, kit);
  struct Replay {
    int stage;
    bool approach;
    int frames;  // the moon is short: a longer rally clears it
  };
  for (const Replay& replay : {Replay{4, true, 160}, Replay{10, true, 160}, Replay{11, false, 160},
                               Replay{28, false, 80}, Replay{22, false, 160}}) {
    StartMemoryStage(g, replay.stage);
    g.memory_mode = 1;
    g.scene = kScenePlay;
    if (replay.approach) g.play.approach_frame = 1;
    if (replay.approach && replay.stage >= 7) g.play.sun_zoom = 1.2;
    PlayFor(kit, g, replay.frames);
  }
}

// The ranking, the config screen and the memory list, each from the title menu.
void MenusLeg(Game& g, HeadlessKit& kit) {
  StartLeg(g, kit);
  Hold(kit, g, {}, 260);

  // The ranking fades in and out again through the title fade.
  ChooseMenuItem(kit, g, 1, kSceneRankingFade);
  Hold(kit, g, {}, 300);
  Hold(kit, g, {kKeyReturn});
  Hold(kit, g, {}, 260);

  // The config board slides in, two values change, and back.
  ChooseMenuItem(kit, g, 2, kSceneConfigSlideIn);
  Hold(kit, g, {}, 120);
  for (int key : {kKeyDown, kKeyRight, kKeyLeft, kKeyUp}) {
    Hold(kit, g, {key});
    Hold(kit, g, {}, 8);
  }
  ASSERT_EQ(g.scene, kSceneConfig);
  Hold(kit, g, {kKeyReturn});
  Hold(kit, g, {}, 260);

  // The memory list: browsed, left with Q, then a replay started from it.
  ChooseMenuItem(kit, g, 3, kSceneMemoryList);
  for (int key : {kKeyDown, kKeyDown, kKeyUp}) {
    Hold(kit, g, {key});
    Hold(kit, g, {}, 10);
  }
  Hold(kit, g, {kKeyQ});
  Hold(kit, g, {}, 10);
  ChooseMenuItem(kit, g, 3, kSceneMemoryList);
  Hold(kit, g, {}, 10);
  Hold(kit, g, {kKeyReturn});
  ASSERT_EQ(g.scene, kScenePlay);
  PlayFor(kit, g, 80);
}

// The tour in legs that start afresh, so that the test runner can paint them side
// by side; together they show every scene.
struct TourLeg {
  const char* name;
  void (*run)(Game& g, HeadlessKit& kit);
  std::set<int> scenes;
  std::set<int> stages;
  int least_approach_frames;
  size_t least_frames;
};

const TourLeg kTourLegs[] = {
    {"Opening",
     OpeningLeg,
     {kSceneTitleFade, kSceneTitleMenu, kSceneStory, kScenePlay},
     {1},
     0,
     1000},
    {"Replays", ReplaysLeg, {kSceneTitleFade, kScenePlay}, {4, 10, 11, 22, 28}, 300, 700},
    {"Menus",
     MenusLeg,
     {kSceneTitleFade, kSceneTitleMenu, kSceneRankingFade, kSceneRanking, kSceneConfigSlideIn,
      kSceneConfig, kSceneMemoryList, kScenePlay},
     {},
     0,
     1300},
};

TourRecord PaintLeg(const TourLeg& leg, bool reference) {
  TourRecord record;
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  HeadlessKit kit(7);
  ProbeEnableJournals(false);
  ProbeSetReferencePainting(reference);
  static Game game;
  game = Game{};
  Game& g = game;
  ProbeSetFrameHook([&] {
    record.frame_hashes.push_back(HashFrame(ProbePresentedFrame()));
    record.scenes.insert(g.scene);
    if (g.scene == kScenePlay) record.stages.insert(g.stage_no);
    if (g.scene == kScenePlay && g.play.approach_frame > 0) ++record.approach_frames;
  });
  leg.run(g, kit);
  ProbeSetFrameHook(nullptr);
  return record;
}

// Names the leg in the test's output instead of dumping its bytes.
void PrintTo(const TourLeg& leg, std::ostream* out) {
  *out << leg.name;
}

class PaintTour : public ::testing::TestWithParam<TourLeg> {};

TEST_P(PaintTour, EveryFramePaintsAsThePlainPerPixelBlend) {
  const TourLeg& leg = GetParam();
  const TourRecord plain = PaintLeg(leg, true);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const TourRecord fast = PaintLeg(leg, false);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());

  EXPECT_EQ(plain.scenes, leg.scenes);
  for (int stage : leg.stages) EXPECT_TRUE(plain.stages.count(stage)) << stage;
  EXPECT_GE(plain.approach_frames, leg.least_approach_frames);
  EXPECT_GE(plain.frame_hashes.size(), leg.least_frames);

  ASSERT_EQ(fast.frame_hashes.size(), plain.frame_hashes.size());
  for (size_t i = 0; i < plain.frame_hashes.size(); ++i) {
    ASSERT_EQ(fast.frame_hashes[i], plain.frame_hashes[i]) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, PaintTour, ::testing::ValuesIn(kTourLegs),
                         [](const ::testing::TestParamInfo<TourLeg>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
