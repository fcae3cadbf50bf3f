// Sound levels and the one rule by which every tune starts and stops.
#pragma once

#include "game/core/game.h"

// Percent of full volume for each music level 0-7 and effect level 0-10.
extern const int kBgmPercent[8];
extern const int kSePercent[11];

// Kit levels (0-255) for a music or effect level; a level outside its table
// is taken at the table's nearest end.
int MusicVolumeForLevel(int music_level);
int EffectVolumeForLevel(int effect_level);

// The kit level the current bgm setting gives a tune.
int CurrentMusicVolume(const Game& g);

// Recomputes music_volume and effect_volume from the settings and gives them to
// the title and result tunes, the loaded planet tunes and the thirteen effects.
void ApplyVolumes(Game& g);
void ApplyMusicVolume(Game& g);
void ApplyEffectVolume(Game& g);

// Stops `old_tune` if music is playing, then starts `new_tune` if none is.
// 0 stands for no tune. The ending tunes play once, every other tune loops.
void SwitchMusic(Game& g, int old_tune, int new_tune);

// Load the current stage's tune the first time it is needed.
void LoadPlanetMusic(Game& g);  // stage_no 1-11
void LoadBonusMusic(Game& g);   // stage_no 21-25, 27, 28, with its loop start
// The current stage's tune handle (0 for none, e.g. past the sun).
int StageTune(const Game& g);
// Every stage start: loads the stage's tune on first need and gives it the
// current music volume, whether it was loaded now or earlier. Past the sun
// there is no tune and nothing happens.
void PrepareStageMusic(Game& g);

// The ending tunes: loaded on first need, given the music volume.
void PrepareBadEndMusic(Game& g);
void PrepareSunEndMusic(Game& g);
// An ending tune fades with its story's last page: the bgm setting's percent
// scaled by the page's alpha (0-255), so alpha 255 is the full music volume.
int EndingTuneFadeLevel(const Game& g, int page_alpha);

// Plays an effect once, in the background, from its start.
void PlayEffect(int handle);
