// The targets of the bonus stages: moons1's order, moons3's wandering target,
// moons5's waves and moons6's count. Each is won by emptying the grid.
#include "game/play/stage_rules.h"
#include "kit/kit.h"

namespace {

constexpr int kMoonsCount = 3;
constexpr int kFirstMoonValue = 11;  // moons1's moons are 11, 12 and 13
constexpr int kWanderFrames = 181;
constexpr int kWavesToWin = 7;
constexpr int kWaveOptionalBlocks = 6;
constexpr int kMoons6TargetsToWin = 2;

int RandomCell() {
  return RandomUpTo(kCellCount - 1);
}

void EmptyGrid(Play& p) {
  for (int32_t& cell : p.cells) cell = 0;
}

// Random cells until an empty one; one is always found, since at most two
// cells hold anything when it is called.
int RandomEmptyCell(const Play& p) {
  for (;;) {
    const int i = RandomCell();
    if (p.cells[i] == 0) return i;
  }
}

// The three moons in new places, with every other cell and all progress gone.
void DealMoonsAgain(Play& p) {
  for (int32_t& flag : p.moon_order) flag = 0;
  EmptyGrid(p);
  p.cells[RandomCell()] = kFirstMoonValue;
  for (int moon = 1; moon < kMoonsCount; ++moon)
    p.cells[RandomEmptyCell(p)] = kFirstMoonValue + moon;
}

}  // namespace

bool CheckMoonOrder(Game& g) {
  Play& p = g.play;
  // A hit lowers a moon by 10, so a moon met once reads 1, 2 or 3 and one met
  // twice reads below 0. Two moons met in one frame count in index order.
  for (const int32_t value : p.cells) {
    if (value == 1) {
      p.moon_order[0] = 1;
    } else if (value == 2) {
      if (p.moon_order[0] == 1) {
        p.moon_order[1] = 1;
      } else {
        p.moon_order_error = 1;
      }
    } else if (value == 3) {
      if (p.moon_order[0] == 1 && p.moon_order[1] == 1) {
        p.moon_order[2] = 1;
      } else {
        p.moon_order_error = 1;
      }
    } else if (value < 0) {
      p.moon_order_error = 1;
    }
  }
  if (p.moon_order_error == 1) {
    DealMoonsAgain(p);
    p.moon_order_error = 0;
    return false;
  }
  return p.moon_order[0] == 1 && p.moon_order[1] == 1 && p.moon_order[2] == 1;
}

void MoveActiveCell(Game& g) {
  Play& p = g.play;
  p.wander_frames += 1;
  if (p.wander_frames < kWanderFrames) return;
  bool hidden_left = false;
  for (int32_t& cell : p.cells) {
    if (cell == 1) cell = -1;
    if (cell == -1) hidden_left = true;
  }
  // Every hidden cell hit and the target broken: there is nowhere to wander
  // to, and the grid stays as the hiding left it.
  if (hidden_left) {
    do {
      p.active_cell = RandomCell();
    } while (p.cells[p.active_cell] != -1);
    p.cells[p.active_cell] = 1;
  }
  p.wander_frames = 0;
}

bool NextMoonWave(Game& g) {
  Play& p = g.play;
  // The target (3) hit once reads 2: deal the next wave elsewhere.
  bool target_hit = false;
  for (const int32_t value : p.cells) target_hit = target_hit || value == 2;
  if (target_hit) {
    EmptyGrid(p);
    p.cells[RandomCell()] = 3;
    // A draw that lands on an occupied cell is lost, so a wave has up to six 1s.
    for (int n = 0; n < kWaveOptionalBlocks; ++n) {
      int32_t& cell = p.cells[RandomCell()];
      if (cell == 0) cell = 1;
    }
    p.moon_waves += 1;
  }
  return p.moon_waves == kWavesToWin;
}

void RemoveStage27Twos(Game& g) {
  Play& p = g.play;
  for (int32_t& cell : p.cells) {
    if (cell == 2) {
      cell = 0;
      p.moons6_count += 1;
    }
  }
  // With two targets both hit once the stage is won, whatever 1s remain.
  if (p.moons6_count == kMoons6TargetsToWin) EmptyGrid(p);
}
