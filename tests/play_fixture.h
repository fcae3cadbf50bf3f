// A fresh Game set up for the play update's unit tests: grid tables built,
// every asset a distinct handle (so the sound journal tells effects apart),
// the kit headless with a fixed seed, and a plain planet stage with an empty grid.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "distinct_handles.h"
#include "game/core/game.h"
#include "game/play/grid.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildGridTables(g);
    GiveDistinctHandles(g);
    Play& p = g.play;
    g.stage_no = 1;
    g.retry_count = 0;
    p.ball_speed = 6.0f;
    p.ball_state = 2;
    p.paddle_w = 50;
    p.paddle_x_max = 429;
    p.paddle_x = 295;
    p.paddle_y = 420;
    p.paddle_v_max = 8;
    p.bonus_block_time = 300;
    ProbeClearJournals();
  }

  // Holds exactly these keys, as if each had been down for `frames` frames.
  void HoldKeys(std::initializer_list<int> keys, int frames = 1) {
    for (int32_t& count : g.key_count) count = 0;
    for (int key : keys) g.key_count[key] = frames;
  }

  void PlaceBall(int x, int y, double vx, double vy) {
    g.play.ball_x = x;
    g.play.ball_y = y;
    g.play.ball_vx = vx;
    g.play.ball_vy = vy;
  }

  // The handles of every sound started since the journals were last cleared.
  static std::vector<int> StartedSounds() {
    std::vector<int> started;
    for (const SoundCall& c : ProbeSoundJournal()) {
      if (c.op == SoundOp::Start) started.push_back(c.handle);
    }
    return started;
  }

  HeadlessKit kit{7};
  Game g{};
};
