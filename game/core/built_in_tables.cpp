/*
 * Fills the tables the screens start with: title-menu words centred on x 320, the memory list's
 * plain and hidden names, the built-in ranking, the built-in settings and the moon's start point.
 * FillBuiltInTables runs all of these, and SetBuiltInRanking can also run alone. Each row is
 * zeroed with memset before it is filled, and its text is copied with strncpy to one short of the
 * field, so every text ends with a zero.
 */
#include "game/core/built_in_tables.h"

#include <cstring>

#include "game/core/settings.h"

// Ten planet stages (no 6) and seven bonus stages (no 26) make the 17 entries. BuildMemoryNames
// stores each as the value of both name rows of its entry.
const int kMemoryStages[17] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 21, 22, 23, 24, 25, 27, 28};

namespace {

constexpr const char* kMenuTexts[5] = {"start", "ranking", "config", "memory", "quit"};
constexpr int kMenuCentreX = 320;
constexpr int kMenuY = 330;
// Half the 30-pixel advance of the system font: centres a word on x 320.
constexpr int kHalfSystemAdvance = 15;

struct MemoryName {
  const char* name;
  const char* hidden;
};
// Same order as kMemoryStages. Each hidden form shows '?' in place of some or all of the letters.
constexpr MemoryName kMemoryNames[17] = {
    {"pluto", "p????"},     {"neptune", "n??????"}, {"uranus", "u?????"}, {"saturn", "s?????"},
    {"jupiter", "j??????"}, {"mars", "m???"},       {"earth", "e????"},   {"venus", "?????"},
    {"mercury", "???????"}, {"sun", "???"},         {"moons1", "?????1"}, {"moons2", "?????2"},
    {"moons3", "?????3"},   {"moons4", "?????4"},   {"moons5", "?????5"}, {"moons6", "?????6"},
    {"moon", "????"}};
constexpr int kMemoryNameX = 260;
constexpr int kMemoryNameY = 330;

struct BuiltInRank {
  const char* name;
  int score;
  int stage;
};
// The sixth row is empty, with score 0 and stage 0; rows go down the screen 60 pixels apart from y
// 140.
constexpr BuiltInRank kBuiltInRanking[kRankingRows] = {
    {"q.v.t", 35000, 9},     {"tolveri", 28000, 8}, {"mervan", 22000, 7},
    {"ostrivane", 17000, 6}, {"dorcast", 13000, 5}, {"", 0, 0}};
constexpr int kRankingX = 60;
constexpr int kRankingFirstY = 140;
constexpr int kRankingRowStep = 60;

// The moon of the earth's bonus stage starts at the middle of the field.
constexpr double kMoonStartX = 320.0;
constexpr double kMoonStartY = 190.0;

void SetLabelRow(LabelRow& row, int x, int y, const char* label, int value) {
  std::memset(&row, 0, sizeof row);
  row.x = x;
  row.y = y;
  std::strncpy(row.label, label, sizeof row.label - 1);
  row.value = value;
}

void BuildMenuWords(Game& g) {
  for (int i = 0; i < 5; ++i) {
    MenuWord& w = g.title.menu_words[i];
    std::memset(&w, 0, sizeof w);
    const int length = static_cast<int>(std::strlen(kMenuTexts[i]));
    // Centres the word on x 320. For example, "ranking" has 7 letters, so x = 320 - 15 * 7 = 215,
    // and at a 30-pixel advance the word ends at 425.
    w.x = kMenuCentreX - kHalfSystemAdvance * length;
    w.y = kMenuY;
    std::strncpy(w.text, kMenuTexts[i], sizeof w.text - 1);
  }
}

void BuildMemoryNames(Game& g) {
  for (int e = 0; e < 17; ++e) {
    // Both rows of an entry share one position and one stage number; only the text differs.
    SetLabelRow(g.memory.memory_names[e], kMemoryNameX, kMemoryNameY, kMemoryNames[e].name,
                kMemoryStages[e]);
    SetLabelRow(g.memory.memory_hidden_names[e], kMemoryNameX, kMemoryNameY, kMemoryNames[e].hidden,
                kMemoryStages[e]);
  }
}

}  // namespace

void SetBuiltInRanking(Game& g) {
  for (int row = 0; row < kRankingRows; ++row) {
    RankEntry& r = g.ranking[row];
    std::memset(&r, 0, sizeof r);
    r.x = kRankingX;
    r.y = kRankingFirstY + kRankingRowStep * row;
    std::strncpy(r.name, kBuiltInRanking[row].name, sizeof r.name - 1);
    r.score = kBuiltInRanking[row].score;
    r.stage = kBuiltInRanking[row].stage;
  }
}

void FillBuiltInTables(Game& g) {
  g.play.moon_x = kMoonStartX;
  g.play.moon_y = kMoonStartY;
  BuildMenuWords(g);
  BuildMemoryNames(g);
  SetBuiltInRanking(g);
  SetBuiltInSettings(g);
}
