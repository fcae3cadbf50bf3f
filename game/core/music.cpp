/*
 * Turns the bgm and se settings into kit levels from 0 to 255, applies those levels to loaded
 * sounds, and loads stage and ending tunes on first need. The bgm_playing flag lets SwitchMusic
 * keep a single tune going. A handle of 0 means its load never ran and is skipped. A failed load
 * leaves -1, which counts as loaded. The *_loaded flags in Music record that a load was tried, so
 * each tune file is read at most once.
 */
#include "game/core/music.h"

#include "game/core/asset_catalogue.h"
#include "game/core/settings.h"
#include "kit/kit.h"

// Level 3 gives 18 * 255 / 100 = 45 in integer division.
const int kBgmPercent[8] = {0, 1, 6, 18, 36, 54, 82, 100};
// Level 8 gives 85 * 255 / 100 = 216.
const int kSePercent[11] = {0, 1, 4, 10, 19, 31, 46, 64, 85, 92, 100};

namespace {

constexpr int kVoicesPerSound = 3;
// Loop start points in milliseconds, given once at load: stage 28 takes the later one, and every
// other bonus stage the earlier.
constexpr int kBonusIntroLoopStartMs = 2928;
constexpr int kMoonTuneLoopStartMs = 38918;

int ClampIndex(int value, int last) {
  return value < 0 ? 0 : (value > last ? last : value);
}

// Only 0 fails, so -1 from a failed load still counts as loaded.
bool IsLoaded(int handle) {
  return handle != 0;
}

// By handle: a failed load leaves -1 in every failed tune, and a failed stage
// tune must not pass for an ending tune (it would then not loop).
bool IsEndingTune(const Game& g, int handle) {
  return handle > 0 && (handle == g.assets.bad_end_bgm || handle == g.assets.sun_end_bgm);
}

void SetLevelIfLoaded(int level, int handle) {
  if (IsLoaded(handle)) SetSoundLevel(level, handle);
}

}  // namespace

int MusicVolumeForLevel(int music_level) {
  return kBgmPercent[ClampIndex(music_level, 7)] * 255 / 100;
}

int EffectVolumeForLevel(int effect_level) {
  return kSePercent[ClampIndex(effect_level, 10)] * 255 / 100;
}

int CurrentMusicVolume(const Game& g) {
  return MusicVolumeForLevel(MusicLevel(g));
}

// The title and result tunes are set without a check because the start-up loads them before this
// runs. Stage tunes are set only once loaded, and the bonus and ending tunes are not touched here.
void ApplyMusicVolume(Game& g) {
  Assets& a = g.assets;
  g.music.music_volume = MusicVolumeForLevel(MusicLevel(g));
  const int level = g.music.music_volume;
  SetSoundLevel(level, a.title_bgm);
  SetSoundLevel(level, a.result_bgm);
  for (int i = 0; i < 11; ++i) SetLevelIfLoaded(level, a.stage_bgm[i]);
}

void ApplyEffectVolume(Game& g) {
  Assets& a = g.assets;
  g.music.effect_volume = EffectVolumeForLevel(EffectLevel(g));
  const int effects[] = {a.se_pon,      a.se_pin,      a.se_gan,     a.se_select,  a.se_decide,
                         a.se_return,   a.se_samp01,   a.se_bonus,   a.se_success, a.se_failure,
                         a.se_count[0], a.se_count[1], a.se_count[2]};
  for (int handle : effects) SetSoundLevel(g.music.effect_volume, handle);
}

void ApplyVolumes(Game& g) {
  ApplyMusicVolume(g);
  ApplyEffectVolume(g);
}

// For example, with bgm_playing 1, the title tune as old_tune and a stage tune as new_tune, the
// title stops and the stage tune loops. If old_tune is 0 while bgm_playing is 1, nothing stops and
// nothing starts.
void SwitchMusic(Game& g, int old_tune, int new_tune) {
  if (IsLoaded(old_tune) && g.bgm_playing == 1) {
    StopSoundVoices(old_tune);
    g.bgm_playing = 0;
  }
  if (IsLoaded(new_tune) && g.bgm_playing == 0) {
    StartSound(new_tune, IsEndingTune(g, new_tune) ? kPlayOnce : kPlayLoop);
    g.bgm_playing = 1;
  }
}

void LoadPlanetMusic(Game& g) {
  const char* path = PlanetTunePath(g.stage_no);
  if (path == nullptr) return;
  const int entry = g.stage_no - 1;
  // Returns when a load was already tried, even one that failed.
  if (g.music.stage_bgm_loaded[entry] != 0) return;
  g.assets.stage_bgm[entry] = LoadSoundFile(path, kVoicesPerSound);
  // Marked whatever the load gave, so a missing tune is not tried again.
  g.music.stage_bgm_loaded[entry] = 1;
}

void LoadBonusMusic(Game& g) {
  const char* path = BonusTunePath(g.stage_no);
  if (path == nullptr) return;
  // Flags run 0-7 for stages 21-28, while bonus_bgm itself is indexed by the stage number.
  const int entry = g.stage_no - 21;
  if (g.music.bonus_bgm_loaded[entry] != 0) return;
  int& tune = g.assets.bonus_bgm[g.stage_no];
  tune = LoadSoundFile(path, kVoicesPerSound);
  SetSoundLoopStart(g.stage_no == 28 ? kMoonTuneLoopStartMs : kBonusIntroLoopStartMs, tune);
  g.music.bonus_bgm_loaded[entry] = 1;
}

int StageTune(const Game& g) {
  if (g.stage_no >= 1 && g.stage_no <= 11) return g.assets.stage_bgm[g.stage_no - 1];
  // Bonus stages read bonus_bgm by stage number. Stage 26 and every other stage fall through to 0.
  if (BonusTunePath(g.stage_no) != nullptr) return g.assets.bonus_bgm[g.stage_no];
  return 0;
}

void PrepareStageMusic(Game& g) {
  if (PlanetTunePath(g.stage_no) != nullptr) {
    LoadPlanetMusic(g);
  } else if (BonusTunePath(g.stage_no) != nullptr) {
    LoadBonusMusic(g);
  } else {
    return;
  }
  // Applied again on every stage start, so a volume changed in config after the first load still
  // reaches the tune.
  SetLevelIfLoaded(CurrentMusicVolume(g), StageTune(g));
}

void PrepareBadEndMusic(Game& g) {
  if (g.music.bad_end_loaded == 0) {
    g.assets.bad_end_bgm = LoadSoundFile(kBadEndTunePath, kVoicesPerSound);
    g.music.bad_end_loaded = 1;
  }
  SetSoundLevel(CurrentMusicVolume(g), g.assets.bad_end_bgm);
}

void PrepareSunEndMusic(Game& g) {
  if (g.music.sun_end_loaded == 0) {
    g.assets.sun_end_bgm = LoadSoundFile(kSunEndTunePath, kVoicesPerSound);
    g.music.sun_end_loaded = 1;
  }
  SetSoundLevel(CurrentMusicVolume(g), g.assets.sun_end_bgm);
}

int EndingTuneFadeLevel(const Game& g, int page_alpha) {
  // At bgm level 7 (100%), alpha 255 gives 255 and alpha 120 gives 120; at level 4 (36%), alpha
  // 255 gives 91.
  return kBgmPercent[ClampIndex(MusicLevel(g), 7)] * page_alpha / 100;
}

void PlayEffect(int handle) {
  StartSound(handle, kPlayOnce);
}
