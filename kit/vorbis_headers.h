// The three Vorbis header packets of a link, read the way libvorbis reads them, so
// that what libvorbis would build from them is known before it builds it.
#pragma once

#include <cstddef>
#include <cstdint>

// From the identification header: what the setup header's reading depends on.
struct VorbisIdHeader {
  int channels = 0;
  long rate = 0;
};

// From the comment header: what libvorbis keeps of it (a copy of every comment).
struct VorbisCommentFigures {
  int64_t comments = 0;
  int64_t bytes = 0;  // the whole packet
};

// From the setup header: the tables libvorbis sets up before it decodes a sample.
// Its set-up takes time in proportion to the same figures.
struct VorbisSetupFigures {
  // The most of any one codebook: its used entries (the decoder sorts them with
  // two arrays on the stack) and its vector values (used entries × dimensions,
  // or its quantised values, whichever is more).
  int64_t most_used_entries = 0;
  int64_t most_vector_values = 0;
  // The most entries of any residue's classification decode map
  // (classifications ^ the classification book's dimensions).
  int64_t most_residue_map = 0;
  // An estimate of everything the link's set-up allocates, in bytes: the books as
  // read and as built for decoding, and every residue's decode map.
  int64_t bytes = 0;
};

// Each reads one packet, with its type byte and "vorbis", and is false where
// libvorbis 1.3 would refuse the packet. The figures then hold what was declared
// before the fault: libvorbis sets that much aside before it finds the fault.
bool ReadVorbisIdHeader(const uint8_t* packet, size_t size, VorbisIdHeader& id);
bool ReadVorbisCommentHeader(const uint8_t* packet, size_t size, VorbisCommentFigures& figures);
bool ReadVorbisSetupHeader(const uint8_t* packet, size_t size, int channels,
                           VorbisSetupFigures& figures);
