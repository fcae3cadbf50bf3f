// virello-assetgen OUT_DIR: draws and synthesises every picture and sound the
// game loads, at its exact path under OUT_DIR. The same program always writes
// the same bytes, so the build can regenerate the set whenever it changes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "font_raster.h"
#include "output_file.h"
#include "tasks.h"

using namespace assetgen;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: virello-assetgen OUT_DIR\n");
    return 2;
  }
  if (!CheckFontsPresent()) return 1;
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (error) {
    std::fprintf(stderr, "virello-assetgen: cannot make %s: %s\n", argv[1],
                 error.message().c_str());
    return 1;
  }
  SetOutputRoot(argv[1]);

  TaskList tasks;
  // The long tunes first, so that the threads finish close together.
  AddTuneTasks(tasks);
  AddEffectTasks(tasks);
  AddStoryStripTasks(tasks);
  AddPlanetTasks(tasks);
  AddScreenTasks(tasks);
  AddLetteringTasks(tasks);
  AddConfigPictureTasks(tasks);
  AddGlyphSheetTasks(tasks);
  AddBlockTasks(tasks);
  AddSpriteTasks(tasks);

  auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::vector<char> ok(tasks.size(), 0);
  std::vector<double> task_seconds(tasks.size(), 0.0);
  unsigned thread_count = std::max(2u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t)
    threads.emplace_back([&] {
      for (size_t i = next++; i < tasks.size(); i = next++) {
        auto task_start = std::chrono::steady_clock::now();
        ok[i] = tasks[i].run() ? 1 : 0;
        task_seconds[i] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - task_start).count();
      }
    });
  for (auto& thread : threads) thread.join();

  // VIRELLO_ASSETGEN_TIMES=1 lists what each task took, to see what to speed up.
  if (std::getenv("VIRELLO_ASSETGEN_TIMES"))
    for (size_t i = 0; i < tasks.size(); ++i)
      std::printf("%7.3f s  %s\n", task_seconds[i], tasks[i].name.c_str());
  int failed = 0;
  for (size_t i = 0; i < tasks.size(); ++i)
    if (!ok[i]) {
      std::fprintf(stderr, "virello-assetgen: failed: %s\n", tasks[i].name.c_str());
      ++failed;
    }
  // The catalogue is the game's list of files: all of them must be there.
  if (!CheckAllWritten()) ++failed;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("virello-assetgen: %zu tasks, %d failed, %.2f s\n", tasks.size(), failed, seconds);
  return failed ? 1 : 0;
}
