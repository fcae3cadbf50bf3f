// Vorbis header packets written bit by bit, and Ogg files built around them: the
// crafted tunes whose headers would make libvorbis build far more than they say.
#pragma once

#include <cstdint>
#include <vector>

using CraftedBytes = std::vector<uint8_t>;

// A codebook of `entries` entries of `dimensions` each. Every entry is used, with
// code lengths that make a complete prefix code written as runs (a few bytes
// whatever the count), unless `sparse`: then only the first two are (length 1)
// and the rest cost a bit each. A `lattice` book has a value table of one value,
// so its vectors (entries × dimensions floats) are cheap to declare.
struct CraftedBook {
  int dimensions = 1;
  int entries = 2;
  bool sparse = false;
  bool lattice = false;
};

// A residue whose classifications are coded with book `class_book`.
struct CraftedResidue {
  int classifications = 1;
  int class_book = 0;
};

// A setup header with these books and residues, one floor, mapping and mode.
CraftedBytes CraftSetupHeader(const std::vector<CraftedBook>& books,
                              const std::vector<CraftedResidue>& residues = {{}});

// A comment header of `comments` comments of `each_bytes` bytes.
CraftedBytes CraftCommentHeader(int64_t comments, int64_t each_bytes);

// An Ogg Vorbis file (of any number of links) with each link's comment and setup
// headers replaced where given. The audio pages are kept, numbered on.
CraftedBytes ReplaceVorbisHeaders(const CraftedBytes& file, const CraftedBytes* comment,
                                  const CraftedBytes* setup);

// The three header packets of the file's first link, as the header fuzz target
// takes them: the identification header, the comment header's length in four
// bytes (lowest first), the comment header, then the setup header.
CraftedBytes HeaderFuzzInput(const CraftedBytes& file);
