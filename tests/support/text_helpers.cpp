/*
 * Gives each glyph sheet of a Game a block of fake handles, handle = base + sheet × stride + cell,
 * so a journaled draw can be turned back into sheet and cell by division and remainder.
 * GlyphJournalTest's SetUp brings the kit up, installs these handles and then clears the journal,
 * so each test sees only its own draws.
 */
#include "support/text_helpers.h"

#include "kit/kit.h"
#include "kit/kit_probe.h"

namespace {

// Far above any handle the headless kit issues in a text test.
constexpr int kHandleBase = 100000;
// Must exceed the largest cell count (115 for kana), or the cells of one sheet would run into the
// next sheet's range.
constexpr int kSheetStride = 1000;

// Example: Detail is sheet 2, so its cell 7 becomes 100000 + 2 × 1000 + 7 = 102007.
int FakeHandle(GlyphSheet sheet, int cell) {
  return kHandleBase + static_cast<int>(sheet) * kSheetStride + cell;
}

const char* SheetName(GlyphSheet sheet) {
  switch (sheet) {
    case GlyphSheet::Sys1:
      return "sys1";
    case GlyphSheet::Sys2:
      return "sys2";
    case GlyphSheet::Detail:
      return "detail";
    case GlyphSheet::DetailPlus:
      return "detail+";
    case GlyphSheet::Kana:
      return "kana";
  }
  return "?";
}

template <int N>
void Fill(int (&handles)[N], GlyphSheet sheet, int cells) {
  // Entries from `cells` up to N - 1 get 0, the handle of a cell that holds no picture.
  for (int cell = 0; cell < N; ++cell) handles[cell] = cell < cells ? FakeHandle(sheet, cell) : 0;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const GlyphDraw& glyph) {
  return out << SheetName(glyph.sheet) << "[" << glyph.cell << "]@(" << glyph.x << "," << glyph.y
             << ")";
}

void FillFakeGlyphHandles(Game& g) {
  Fill(g.assets.font_sys1, GlyphSheet::Sys1, 45);
  Fill(g.assets.font_sys2, GlyphSheet::Sys2, 45);
  Fill(g.assets.font_detail, GlyphSheet::Detail, 50);
  Fill(g.assets.font_detail_plus, GlyphSheet::DetailPlus, 50);
  Fill(g.assets.font_kana, GlyphSheet::Kana, 115);
}

std::vector<GlyphDraw> JournaledGlyphs() {
  std::vector<GlyphDraw> glyphs;
  for (const DrawCall& call : ProbeDrawJournal()) {
    // Handles below the base (0, -1 or a real picture) are not fake glyphs and are skipped.
    if (call.op != DrawOp::At || call.handle < kHandleBase) continue;
    const int offset = call.handle - kHandleBase;
    // Example: 102007 gives offset 2007, so sheet 2007 / 1000 = 2 (Detail) and cell 2007 % 1000 =
    // 7.
    glyphs.push_back(GlyphDraw{static_cast<GlyphSheet>(offset / kSheetStride),
                               offset % kSheetStride, call.x, call.y});
  }
  return glyphs;
}

bool JournalDrawsTransparentWithoutBlendChanges() {
  for (const DrawCall& call : ProbeDrawJournal()) {
    if (call.op == DrawOp::Blend) return false;
    if (call.op == DrawOp::At && call.use_alpha != 1) return false;
  }
  return true;
}

void GlyphJournalTest::SetUp() {
  ASSERT_EQ(InitializeKit(), 0);
  FillFakeGlyphHandles(g_);
  ProbeClearJournals();
}
