// Helpers that let a test run the real game headless: a scratch working
// folder, a scripted keyboard and a fresh Game stepped frame by frame.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/game.h"

// A fresh temporary folder that is the working directory while it lives.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  // Makes the generated asset folders visible here (as symbolic links).
  void LinkGeneratedAssets() const;

 private:
  std::string path_;
  std::string previous_;
};

// The kit in headless mode with a fixed seed and clock, journals on, and a
// keyboard that the test scripts. Frames with no script left hold no key.
class HeadlessKit {
 public:
  explicit HeadlessKit(unsigned seed = 1, long long clock = 1700000000);
  ~HeadlessKit();
  // Queue `frames` frames holding `keys` (scan codes).
  void Hold(std::initializer_list<int> keys, int frames = 1);
  void Idle(int frames) { Hold({}, frames); }
  // After this the keyboard reports the window closed.
  void CloseWindow() { closed_ = true; }

 private:
  std::deque<std::vector<int>> frames_;
  bool closed_ = false;
};

// Starts the game (asserting the kit came up) and runs frames.
void StartGame(Game& g);
// Runs n frames; returns false if the loop ended meanwhile.
bool RunFrames(Game& g, int n);

std::vector<unsigned char> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool FileExists(const std::string& path);
