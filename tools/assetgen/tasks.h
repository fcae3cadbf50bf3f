// The generator's work, cut into independent tasks that threads can run in any
// order: each task writes its own files and shares nothing with the others.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Task {
  std::string name;
  std::function<bool()> run;  // false when a file could not be made
};
using TaskList = std::vector<Task>;

void AddGlyphSheetTasks(TaskList& tasks);
void AddBlockTasks(TaskList& tasks);
void AddSpriteTasks(TaskList& tasks);
void AddPlanetTasks(TaskList& tasks);
void AddScreenTasks(TaskList& tasks);
void AddLetteringTasks(TaskList& tasks);
void AddConfigPictureTasks(TaskList& tasks);
void AddStoryStripTasks(TaskList& tasks);
void AddEffectTasks(TaskList& tasks);
void AddTuneTasks(TaskList& tasks);

}  // namespace assetgen
