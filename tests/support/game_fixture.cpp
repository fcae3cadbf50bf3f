/*
 * Sets up the world a headless game test runs in. ScratchDir makes a fresh temporary folder the
 * working directory for its lifetime and returns to the previous one when destroyed. HeadlessKit
 * puts the kit probe into headless mode with a fixed seed and clock and feeds it one queued key
 * frame per poll, which the test fills with Hold and Idle. StartGame and RunFrames then drive the
 * real startup and frame loop, and the remaining helpers read, write or test for whole files as
 * raw bytes.
 */
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/core/frame_loop.h"
#include "game/core/startup.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  char templ[] = "/tmp/virello-test-XXXXXX";
  const char* made = mkdtemp(templ);
  path_ = made != nullptr ? made : "/tmp";
  // Recorded before the directory changes, so the destructor can go back there.
  previous_ = fs::current_path().string();
  fs::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overloads keep the destructor from throwing; leaving the folder comes before
  // removing it.
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void ScratchDir::LinkGeneratedAssets() const {
  for (const char* folder : {"背景", "画像", "アニメ", "音楽", "効果音"}) {
    const fs::path source = fs::path(VIRELLO_RUN_DIR) / folder;
    std::error_code ec;
    // Failures such as an existing link or a missing source only set ec and are ignored, so a
    // second call changes nothing.
    fs::create_directory_symlink(source, fs::path(path_) / folder, ec);
  }
}

HeadlessKit::HeadlessKit(unsigned seed, long long clock) {
  ProbeReset();
  ProbeSetHeadless(true);
  ProbeSetRandomSeed(seed);
  ProbeSetCalendarClock(clock);
  ProbeEnableJournals(true);
  // Each poll zeroes all 256 keys and sets those of the next queued frame, so an empty queue reads
  // as no key held. The poll reports false only once CloseWindow was called and every queued frame
  // has been used.
  ProbeSetKeySource([this](unsigned char keys[256]) {
    if (closed_ && frames_.empty()) return false;
    for (int k = 0; k < 256; ++k) keys[k] = 0;
    if (!frames_.empty()) {
      // Every queued code indexes keys directly, so it must lie in 0..255.
      for (int code : frames_.front()) keys[code] = 1;
      frames_.pop_front();
    }
    return true;
  });
}

HeadlessKit::~HeadlessKit() {
  ShutdownKit();
  ProbeReset();
}

void HeadlessKit::Hold(std::initializer_list<int> keys, int frames) {
  for (int i = 0; i < frames; ++i) frames_.emplace_back(keys);
}

void StartGame(Game& g) {
  // A failed ASSERT here returns from StartGame only, not from the calling test.
  ASSERT_TRUE(StartUpGame(g));
  ASSERT_EQ(PresentFrame(), 0);
}

bool RunFrames(Game& g, int n) {
  for (int i = 0; i < n; ++i) {
    if (!RunFrame(g)) return false;
  }
  return true;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
