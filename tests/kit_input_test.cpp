// Headless input: the probe's key source feeds each frame and the wait for any key,
// and the key names the headless runner uses map to the game's scan codes.
#include <deque>

#include "kit_test_util.h"

namespace {

// A scripted keyboard: one entry per frame, each the scan codes held in it.
class ScriptedKeys {
 public:
  explicit ScriptedKeys(std::deque<std::vector<int>> frames) : frames_(std::move(frames)) {
    ProbeSetKeySource([this](unsigned char keys[256]) {
      if (frames_.empty()) return false;
      for (int code : frames_.front()) keys[code] = 1;
      frames_.pop_front();
      ++consumed_;
      return true;
    });
  }
  int consumed() const { return consumed_; }

 private:
  std::deque<std::vector<int>> frames_;
  int consumed_ = 0;
};

std::vector<int> HeldKeys() {
  unsigned char keys[256];
  std::fill(std::begin(keys), std::end(keys), 7);
  EXPECT_EQ(ReadAllKeys(keys), 0);
  std::vector<int> held;
  for (int code = 0; code < 256; ++code) {
    EXPECT_LE(keys[code], 1);
    if (keys[code]) held.push_back(code);
  }
  return held;
}

TEST_F(KitTest, EachFramePullsItsKeysFromTheSource) {
  ScriptedKeys script({{kKeyRight, kKeyDown}, {}, {kKeySpace}});
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(HeldKeys(), (std::vector<int>{kKeyRight, kKeyDown}));
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_TRUE(HeldKeys().empty());
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(HeldKeys(), (std::vector<int>{kKeySpace}));
  EXPECT_EQ(ProbeFrameCount(), 3);
  // The script has run out: the window counts as closed, and stays closed.
  EXPECT_NE(PumpWindowMessages(), 0);
  EXPECT_NE(PumpWindowMessages(), 0);
  EXPECT_EQ(ProbeFrameCount(), 3);
}

struct WaitCase {
  const char* name;
  std::deque<std::vector<int>> frames;  // the first is the frame pumped before the wait
  int consumed_by_wait;                 // frames the wait takes from the source
  bool closes;                          // the source runs out during the wait
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

class KitWaitTest : public KitTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(KitWaitTest, ReturnsAtTheFirstPressAfterARelease) {
  const WaitCase& c = GetParam();
  ScriptedKeys script(c.frames);
  ASSERT_EQ(PumpWindowMessages(), 0);
  const std::vector<int> before = HeldKeys();
  EXPECT_EQ(WaitForAnyInput(), 0);
  EXPECT_EQ(script.consumed(), 1 + c.consumed_by_wait);
  // The wait's frames neither count as game frames nor change this frame's keys.
  EXPECT_EQ(ProbeFrameCount(), 1);
  EXPECT_EQ(HeldKeys(), before);
  EXPECT_EQ(PumpWindowMessages() != 0, c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitWaitTest,
    ::testing::Values(
        WaitCase{"held_key_must_be_released_first",
                 {{kKeyReturn}, {kKeyReturn}, {}, {}, {kKeyQ}, {kKeyR}},
                 4,
                 false},
        WaitCase{"nothing_held_then_a_press", {{}, {}, {kKeySpace}, {}}, 2, false},
        WaitCase{"a_press_right_away_after_an_empty_frame", {{}, {kKeyD}, {}}, 1, false},
        WaitCase{
            "a_key_held_throughout_never_ends_it", {{kKeyUp}, {kKeyUp}, {kKeyUp, kKeyQ}}, 2, true},
        WaitCase{"script_runs_out", {{}, {}}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, WaitReturnsAtOnceWhenTheWindowIsAlreadyClosed) {
  ScriptedKeys script({});
  EXPECT_NE(PumpWindowMessages(), 0);
  EXPECT_EQ(WaitForAnyInput(), 0);
  EXPECT_EQ(script.consumed(), 0);
}

TEST(KitKeyNames, MapToDirectInputScanCodes) {
  const std::pair<const char*, int> names[] = {
      {"RETURN", kKeyReturn},
      {"SPACE", kKeySpace},
      {"UP", kKeyUp},
      {"DOWN", kKeyDown},
      {"LEFT", kKeyLeft},
      {"RIGHT", kKeyRight},
      {"Q", kKeyQ},
      {"R", kKeyR},
      {"D", kKeyD},
      {"a", 30},
      {"Z", 44},
      {"1", 2},
      {"0", 11},
      {"Escape", 1},
      {"Tab", 15},
      {"F1", 59},
      {"F12", 88},
      {"Keypad Enter", 156},
      {"Left Shift", 42},
      {"Right Ctrl", 157},
  };
  for (const auto& [name, code] : names) EXPECT_EQ(ProbeKeyCode(name), code) << name;
  EXPECT_EQ(ProbeKeyCode("NoSuchKey"), -1);
  EXPECT_EQ(ProbeKeyCode(""), -1);
  EXPECT_EQ(ProbeKeyCode(nullptr), -1);
}

}  // namespace
