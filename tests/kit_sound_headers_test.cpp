// A tune's Vorbis headers and pages are checked before vorbisfile opens it:
// headers that would make libvorbis build gigabytes (or overflow its stack), and
// junk that its page search would go over again and again, are refused with one
// log line; what real encoders write loads.
#include <functional>

#include "kit/sound_internal.h"
#include "kit/vorbis_headers.h"
#include "kit_test_util.h"
#include "support/vorbis_craft.h"

namespace {

CraftedBytes Tune(const std::string& name = "plain.ogg", int links = 1) {
  WriteChainedOgg(name, std::vector<OggLink>(links, OggLink{22050, 2, 0.5}));
  return ReadBytes(name);
}

CraftedBytes WithSetup(const std::vector<CraftedBook>& books,
                       const std::vector<CraftedResidue>& residues = {{}}, int links = 1) {
  const CraftedBytes setup = CraftSetupHeader(books, residues);
  return ReplaceVorbisHeaders(Tune("plain.ogg", links), nullptr, &setup);
}

CraftedBytes WithComment(int64_t comments, int64_t each_bytes) {
  const CraftedBytes comment = CraftCommentHeader(comments, each_bytes);
  return ReplaceVorbisHeaders(Tune(), &comment, nullptr);
}

CraftedBytes FollowedBy(CraftedBytes file, const CraftedBytes& junk) {
  file.insert(file.end(), junk.begin(), junk.end());
  return file;
}

// Page headers with bad checksums, one after another, each declaring a full page.
CraftedBytes BadPageHeaders(size_t bytes) {
  CraftedBytes junk;
  while (junk.size() < bytes) {
    CraftedBytes header = {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,
                           7,   0,   0,   0,   0, 0, 0, 0, 1, 2, 3, 4, 255};
    header.resize(27 + 255, 255);
    junk.insert(junk.end(), header.begin(), header.end());
  }
  return junk;
}

CraftedBytes Repeated(const std::string& text, size_t bytes) {
  CraftedBytes junk;
  while (junk.size() < bytes) junk.insert(junk.end(), text.begin(), text.end());
  return junk;
}

struct CraftedTune {
  const char* name;
  std::function<CraftedBytes()> make;
  const char* refusal;  // after "NAME: "
};

const CraftedBook kLargestBook{1, 65536};

// One of each kind of tune met in the wild or crafted to hurt, at a size a test
// can afford; each took libvorbis gigabytes, a stack overflow or seconds before.
const CraftedTune kCraftedTunes[] = {
    {"stack.ogg",
     [] {
       return WithSetup({{1, 1 << 22}});
     },
     "Vorbis setup of link 1 too costly: a codebook of 4194304 used entries (at most 65536)"},
    {"vectors.ogg",
     [] {
       return WithSetup({{32, 65536, false, true}});
     },
     "Vorbis setup of link 1 too costly: a codebook of 2097152 vector values (at most 1048576)"},
    {"residue.ogg",
     [] {
       return WithSetup({{1, 2}, {3, 64 * 64 * 64, true}}, std::vector(64, CraftedResidue{64, 1}));
     },
     "Vorbis setup of link 1 too costly: a residue decode map of 262144 entries (at most 65536)"},
    {"books.ogg", [] { return WithSetup(std::vector(256, kLargestBook)); },
     "Vorbis setup of link 1 too costly: about 168034332 bytes of tables (at most 8388608)"},
    {"links.ogg", [] { return WithSetup(std::vector(12, kLargestBook), {{}}, 5); },
     "Vorbis setups of the links together too costly: about 39383180 bytes of tables (at most "
     "33554432)"},
    {"comments.ogg", [] { return WithComment(4097, 0); },
     "Vorbis comment header of link 1 too large: 4097 comments (at most 4096)"},
    {"comment.ogg", [] { return WithComment(1, kMaxVorbisCommentBytes); },
     "Vorbis comment header of link 1 too large: 4194325 bytes (at most 4194304)"},
    {"endless.ogg", [] { return WithComment(1, 6 << 20); },
     "Vorbis headers of link 1 larger than 5242880 bytes"},
    {"bad_pages.ogg", [] { return FollowedBy(Tune(), BadPageHeaders(140000)); },
     "more than 65536 bytes outside intact Ogg pages"},
    {"capture.ogg", [] { return FollowedBy(Tune(), Repeated("OggS", 140000)); },
     "more than 65536 bytes outside intact Ogg pages"},
};

TEST_F(KitTest, CraftedTunesAreRefusedBeforeVorbisfileOpensThem) {
  for (const CraftedTune& tune : kCraftedTunes) {
    SCOPED_TRACE(tune.name);
    WriteBytes(tune.name, tune.make());
    std::filesystem::remove("Log.txt");
    EXPECT_EQ(LoadSoundFile(tune.name, 2), -1);
    const std::vector<std::string> lines = ReadLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(tune.name) + ": " + tune.refusal);
  }
}

// What encoders write, and what damage leaves of it, still loads: libvorbis's own
// encoder at every quality, mono and stereo; a cover picture's worth of comment;
// the books and residues just inside the bounds; a file cut inside its last page;
// a page lost to damage in the middle.
TEST_F(KitTest, TunesWithinTheBoundsLoad) {
  std::vector<std::pair<std::string, CraftedBytes>> files;
  for (int quality = -1; quality <= 10; ++quality) {
    for (int channels = 1; channels <= 2; ++channels) {
      const std::string name = "q" + std::to_string(quality) + "_" + std::to_string(channels);
      WriteOgg(name, 44100, std::vector(channels, Tone(44100, 0.3, 300)), 1, quality / 10.0f);
      files.emplace_back(name, ReadBytes(name));
    }
  }
  files.emplace_back("cover.ogg", WithComment(3, 1 << 20));
  files.emplace_back("books.ogg", WithSetup(std::vector(12, kLargestBook), {{}}, 4));
  files.emplace_back("residue.ogg", WithSetup({{1, 2}, {4, 1 << 16, true}}, {{16, 1}}));
  const CraftedBytes plain = Tune();
  files.emplace_back("cut.ogg", CraftedBytes(plain.begin(), plain.end() - 100));
  WriteOgg("long.ogg", 44100, {Tone(44100, 4.0, 300)});
  CraftedBytes damaged = ReadBytes("long.ogg");
  const CraftedBytes capture = {'O', 'g', 'g', 'S'};
  const auto page = std::search(damaged.begin() + static_cast<long>(damaged.size() / 2),
                                damaged.end(), capture.begin(), capture.end());
  ASSERT_NE(page, damaged.end());
  page[40] ^= 0xff;
  files.emplace_back("damaged.ogg", damaged);
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    WriteBytes(name, bytes);
    EXPECT_GT(LoadSoundFile(name.c_str(), 1), 0);
  }
  EXPECT_EQ(ReadLogLines(), std::vector<std::string>{});
}

}  // namespace
