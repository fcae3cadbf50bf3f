/*
 * Looks up the side-panel text for the current stage number and draws its title and eight lines
 * below it; a stage number with no entry, such as 0 or 26, gets the caution panel. The earth's
 * panel leaves its last line null, and DrawPopulation draws the counter after the lines. Every
 * string goes through DrawDetailText, so the panel text uses only the characters that font draws.
 */
#include "game/play/info_panel.h"

#include "game/play/population.h"
#include "game/text/bitmap_text.h"

namespace {

// The title stands apart from the lines, 11 pixels further right and 18 pixels above the first
// one.
constexpr int kTitleX = 544;
constexpr int kTitleY = 303;
constexpr int kLineX = 533;
constexpr int kFirstLineY = 321;
// Line n stands at y = 321 + 15 * n, so the eighth line (n = 7) is at 426.
constexpr int kLineSpacing = 15;
constexpr int kLineCount = 8;

// Numbers stand nine characters wide, right-aligned with spaces. A null line
// draws nothing.
struct Panel {
  // The stage number PanelOf matches exactly.
  int stage;
  const char* title;
  // Always kLineCount entries; shorter panels pad the end with nullptr.
  const char* lines[kLineCount];
};

// PanelOf searches this table in order, and the first row with a matching stage wins.
constexpr Panel kPanels[] = {
    {1,
     "pluto",
     {"orbital", "period:yr", "      248", "surface", "temp.mean", "       44", "r.m.mass",
      "  0.00218"}},
    {2,
     "neptune",
     {"orbital", "period:yr", "      165", "surface", "temp.mean", "       53", "r.m.mass",
      "   17.147"}},
    {3,
     "uranus",
     {"orbital", "period:yr", "       84", "surface", "temp.mean", "       53", "r.m.mass",
      "   14.536"}},
    {4,
     "saturn",
     {"orbital", "period:yr", "       30", "surface", "temp.mean", "      143", "r.m.mass",
      "   95.152"}},
    {5,
     "jupiter",
     {"orbital", "period:yr", "       12", "surface", "temp.mean", "      152", "r.m.mass",
      "    317.8"}},
    {6,
     "asteroid",
     {"region of", "the solar", "system", "located", "roughly", "between", "mars and", "jupiter_"}},
    {7,
     "mars",
     {"orbital", "period:dy", "      687", "surface", "temp.mean", "      210", "r.m.mass",
      "    0.107"}},
    // The earth's last line is its population counter.
    {8,
     "earth",
     {"orbital", "period:dy", "      365", "surface", "temp.mean", "      288", "populated",
      nullptr}},
    {9,
     "venus",
     {"orbital", "period:dy", "      225", "surface", "temp.mean", "      737", "r.m.mass",
      "    0.815"}},
    {10,
     "mercury",
     {"orbital", "period:yr", "     0.24", "surface", "temp.mean", "      440", "r.m.mass",
      "    0.055"}},
    {11,
     "sun",
     {"gravity", "    27.94", "absolute", "magnitude", "     4.83", "surface", "temp.mean",
      "    5,778"}},
    // The bonus stages: the planet's moons and the keyword that opened the stage.
    {21,
     "pluto",
     {"has 3", "moons.", "keywords:", "clear", "stage", "no errors", nullptr, nullptr}},
    {22,
     "neptune",
     {"has 13", "moons.", "keywords:", "more than", "5,000 pts", nullptr, nullptr, nullptr}},
    {23,
     "uranus",
     {"has 27", "moons.", "keywords:", "clear", "within 60", "seconds", nullptr, nullptr}},
    {24, "saturn", {"has 53", "moons.", "keywords:", "bonus", "block", nullptr, nullptr, nullptr}},
    {25, "jupiter", {"has 49", "moons.", "keywords:", "17 times", "hit", "upper", "wall", nullptr}},
    {27, "mars", {"has 2", "moons.", "keywords:", "catch", "10 times", nullptr, nullptr, nullptr}},
    {28,
     "earth",
     {"has a", "satellite.", "keywords:", "come and", "go", "a lot", "up and", "down"}},
};

// Its stage number is never compared; PanelOf returns this panel only when no row matches.
constexpr Panel kCautionPanel = {
    0,
    "caution",
    {"this", "place", "cannot", "become", "clear.", "i dont", "know what", "happens_"}};

// Returns a reference to static storage, so the panel stays valid for as long as the program runs.
const Panel& PanelOf(int stage) {
  for (const Panel& panel : kPanels) {
    if (panel.stage == stage) return panel;
  }
  return kCautionPanel;
}

}  // namespace

void DrawStageInfo(const Game& g) {
  const Panel& panel = PanelOf(g.stage_no);
  DrawDetailText(g, kTitleX, kTitleY, panel.title);
  // All eight slots are passed on, null ones included.
  for (int line = 0; line < kLineCount; ++line) {
    DrawDetailText(g, kLineX, kFirstLineY + kLineSpacing * line, panel.lines[line]);
  }
  // Drawn after the loop, into the space the earth's null last line leaves free.
  if (g.stage_no == 8) DrawPopulation(g);
}
