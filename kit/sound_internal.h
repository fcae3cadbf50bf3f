// Sounds, voices and the mixer's shared state. Everything here is guarded by
// AudioState::lock except where a field says otherwise.
#pragma once

#include <vorbis/vorbisfile.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

constexpr int kMixRate = 44100;
constexpr int kFramesPerGameFrame = kMixRate / 60;  // 735
// Sounds longer than this are decoded while they play instead of whole at load.
constexpr int kWholeDecodeSeconds = 10;
constexpr int kStreamRingFrames = 16384;
constexpr int kStreamChunkFrames = 4096;
constexpr int kMaxVoices = 32;
// A stopped voice's output fades out over this many frames (10 ms) so that it does
// not click; the voice itself is free at once.
constexpr int kTailFrames = 441;
constexpr int kMaxTails = 8;
// What one sound file may be. The game's tunes are single links of under half a
// megabyte. A file of thousands of tiny links would make vorbisfile hold hundreds of
// megabytes of headers, at load and again in each voice that streams it; and its
// open searches junk for pages in a time that grows with the square of the junk's
// length (about 1.5 s for 16 MB).
constexpr int kMaxOggLinks = 32;
constexpr int64_t kMaxSoundFileBytes = int64_t{16} << 20;
// Bytes outside intact pages: more than the largest page there can be (65,307).
constexpr int64_t kMaxOggJunkBytes = 65536;
// What a link's Vorbis headers may make libvorbis build, far past what encoders
// write (see CheckOggLayout).
constexpr int64_t kMaxVorbisCommentBytes = int64_t{4} << 20;
constexpr int64_t kMaxVorbisComments = 4096;
constexpr int64_t kMaxVorbisSetupPacketBytes = int64_t{1} << 20;
constexpr int64_t kMaxVorbisBookUsedEntries = 65536;
constexpr int64_t kMaxVorbisBookValues = int64_t{1} << 20;
constexpr int64_t kMaxVorbisResidueMap = 65536;
constexpr int64_t kMaxVorbisSetupBytes = int64_t{8} << 20;
constexpr int64_t kMaxVorbisFileSetupBytes = int64_t{32} << 20;

// A loop whose stretch (from its loop point to the end) is at most this many frames,
// about six seconds at 44.1 kHz, is kept as the decoder first goes through it and
// every later turn plays it from memory: at most a megabyte a voice. A longer one
// goes back into the file on each turn and decodes, besides what it plays, at most
// two packets before its loop point, or what comes before it on the link's last page
// (which a seek cannot enter: 255 packets at most), so that no file makes a turn
// decode more than a few times what it plays.
constexpr int64_t kHeldLoopFrames = int64_t{1} << 18;

// Where decoding starts again for a frame of a link: at a page, with the first
// `skip` packets that begin on it passed over, the output then starting at link
// frame `frame`, at or before the one asked for.
struct LoopEntry {
  int link = -1;
  int64_t into_link = 0;  // the frame asked for
  int64_t offset = 0;
  int skip = 0;
  int64_t frame = 0;
};

// An open vorbisfile decoder over a file of ours.
struct OggStream {
  FILE* file = nullptr;
  OggVorbis_File vf{};
  long rate = 0;  // the first link's; links at another rate are skipped
  bool open = false;
  // Decoded frames not yet handed out, as the link had them.
  int16_t pending[4096];
  int pending_channels = 1;
  int pending_frames = 0;
  int pending_next = 0;
  // The link the frames handed out came from and the number of the next one, counted
  // over the links that play. No link hands out more frames than its length, and
  // once the last link has given them all the stream is at its end.
  int frames_link = -1;
  int64_t next_frame = 0;
  bool finished = false;
  LoopEntry entry;  // the last one a loop went back to
};
bool OpenOgg(const std::string& path, OggStream& ogg, std::string& reason);
// Whether the file stays within kMaxSoundFileBytes, kMaxOggLinks streams and
// kMaxOggJunkBytes outside its pages; its intact Ogg pages keep to a plain chain
// (each stream's pages in one run, no stream coming back once another began); and
// each link's Vorbis headers stay within the bounds above. Read before vorbisfile
// opens the file, which holds every link's headers, builds what their setup
// declares, and maps a file that breaks the order wrongly.
bool CheckOggLayout(const std::string& path, std::string& reason);
struct VorbisSetupFigures;
// Whether what a setup header makes libvorbis build stays within the bounds above;
// `link` (from 0) is named in the reason.
bool VorbisSetupWithinBounds(const VorbisSetupFigures& figures, int link, std::string& reason);
void CloseOgg(OggStream& ogg);
// Up to max_frames 16-bit frames of out_channels (1 or 2) each: mono goes to both
// sides, more channels are folded to two (or one). 0 at the end, -1 on a fault.
int ReadOggFrames(OggStream& ogg, int16_t* out, int out_channels, int max_frames);
// The frames that play: those of the links at the first link's rate.
int64_t PlayedOggFrames(OggStream& ogg);
// Goes to a frame counted over the links that play; false when it cannot.
bool SeekOgg(OggStream& ogg, int64_t frame);
// Frames vorbisfile has decoded in this process, played or not: what decoding costs.
int64_t OggFramesDecoded();

// A short loop's stretch as the decoder handed it out, so that every later turn plays
// it from memory: stereo frames from loop frame `from` on, complete once they reach
// the end of the sound.
struct HeldLoop {
  std::vector<int16_t> frames;
  int64_t from = -1;
  bool whole = false;
  bool playing = false;  // the voice plays from here now, not from the decoder
  size_t next = 0;       // the next frame to play
};

// A long tune's voice: its own decoder feeding a ring of decoded stereo frames.
struct StreamVoice {
  // Touched only by whoever holds `busy` (or the game thread when headless).
  OggStream ogg;
  HeldLoop held;
  std::vector<int16_t> ring = std::vector<int16_t>(kStreamRingFrames * 2);
  int64_t read = 0;      // frames handed to the mixer (may run ahead of write to skip frames)
  int64_t write = 0;     // frames decoded
  bool restart = false;  // the decoder must go back to the start of the file
  bool ended = false;    // a play-once run has decoded its last frame
  bool busy = false;     // the worker is decoding for this voice
  uint32_t generation = 0;
  // A decoder still open when the sounds go (a process that ends without shutting
  // the kit down) is closed with its voice.
  ~StreamVoice() { CloseOgg(ogg); }
};

struct Voice {
  bool active = false;
  bool loop = false;
  uint64_t started = 0;                 // start order, to find the oldest voice
  int64_t position = 0;                 // whole-decoded sounds: the source frame now playing
  uint32_t fraction = 0;                // resampling phase, 32-bit fixed point
  std::unique_ptr<StreamVoice> stream;  // long tunes only, made at the first start
};

struct KitSound {
  std::string path;
  int rate = kMixRate;
  uint64_t step = uint64_t{1} << 32;  // source frames per output frame, 32.32 fixed point
  // The frames that play, as the loop start counts them: a link at another rate
  // than the first counts for nothing, whether decoded whole or streamed.
  int64_t total_frames = 0;
  bool streaming = false;
  // Channels of pcm: a mono file stays mono, and the mixer plays it on both sides.
  int channels = 2;
  std::vector<int16_t> pcm;  // whole-decoded frames
  int level = 255;
  float gain = 1.0f;
  int loop_start_ms = 0;
  std::vector<Voice> voices;
};

// The last few milliseconds of a stopped voice, already scaled and faded.
struct Tail {
  float samples[kTailFrames * 2];
  int frames = 0;
  int next = 0;
};

struct AudioState {
  std::mutex lock;
  std::condition_variable wake;                   // tells the stream worker there is work
  std::vector<std::unique_ptr<KitSound>> sounds;  // handle h at index h - 1
  uint64_t start_serial = 0;
  Tail tails[kMaxTails];
  float limiter_gain = 1.0f;  // the soft limiter's gain now; 1 while the mix stays below it
  // Tests may lower it to send short sounds through the streaming decoder.
  int whole_decode_seconds = kWholeDecodeSeconds;
  uint32_t device = 0;
  bool worker_running = false;
  bool worker_quit = false;
  std::thread worker;
};

AudioState& Audio();
// Keeps what a voice would have played next as a short fade-out. The caller holds
// the lock and stops the voice after.
void StartTail(const KitSound& sound, Voice& voice);
// Forgets the fading tails and the limiter's state (when the sounds are released).
void ResetMixer();
int64_t LoopStartFrame(const KitSound& sound);
// Brings a stream voice's decoder to where it must read next and decodes up to
// max_frames (or plays them from a held loop); reached_end tells that a play-once
// run is over. Called without the lock by the worker (holding `busy`) or by the game
// thread in headless mode.
int DecodeStreamChunk(const std::string& path, OggStream& ogg, HeldLoop& held, bool restart,
                      bool loop, int64_t loop_frame, int16_t* out, int max_frames,
                      bool& reached_end);
