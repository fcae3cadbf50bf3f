// Glyph-level views of the draw journal for the text tests: every glyph sheet
// gets fake handles of its own range, so a journaled handle tells which sheet
// and which cell a text operation drew, and where.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/core/game.h"
#include "support/game_fixture.h"

enum class GlyphSheet { Sys1, Sys2, Detail, DetailPlus, Kana };

struct GlyphDraw {
  GlyphSheet sheet;
  int cell;
  int x, y;
  bool operator==(const GlyphDraw&) const = default;
};
std::ostream& operator<<(std::ostream& out, const GlyphDraw& glyph);

// Gives every glyph cell a distinct positive handle, as a load would. The system
// sheets' entries 45-49 stay 0, as they do after the real load: nothing is cut for them.
void FillFakeGlyphHandles(Game& g);

// The glyphs drawn since the journal was last cleared, in order: every
// DrawImageAt of a fake glyph handle. Calls with handles that name no picture
// (0 or -1) are left out, since they put nothing on the screen.
std::vector<GlyphDraw> JournaledGlyphs();

// True when every DrawImageAt since the last clear honoured the picture's
// transparency and no call changed the blend mode.
bool JournalDrawsTransparentWithoutBlendChanges();

// A headless kit with journals on and a fresh Game whose glyph sheets hold fake
// handles; the journal starts empty in every test.
class GlyphJournalTest : public testing::Test {
 protected:
  void SetUp() override;
  HeadlessKit kit_;
  Game g_{};
};
