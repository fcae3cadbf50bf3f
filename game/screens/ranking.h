// The ranking: its fade-in, the table, and the name input for a new record.
#pragma once

#include "game/core/game.h"

// Scene 3: the ranking pictures fade in; at the end a score better than the
// fifth row is sorted into the table and waits for its name.
void UpdateRankingFade(Game& g);
void DrawRankingFade(const Game& g);
// Scene 4: the table. RETURN begins the name input while a record waits for
// its name, and otherwise leaves for the title (writing the file after a name).
void UpdateRanking(Game& g);
void DrawRanking(const Game& g);
// Scene 5: the name spelled letter by letter with the arrow keys.
void UpdateNameInput(Game& g);
void DrawNameInput(const Game& g);

// The table as scenes 4 and 5 show it; `typing` shows the name being typed on
// the new row, the "name input" heading and the cursor.
void DrawRankingBoard(const Game& g, bool typing);
