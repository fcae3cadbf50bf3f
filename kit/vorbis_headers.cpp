// Reads Vorbis header packets as the Vorbis I format lays them out, taking and
// refusing exactly what libvorbis 1.3 takes and refuses, so that the figures are
// those of the tables libvorbis would go on to build. Reading costs time in
// proportion to the packet's size whatever it declares: runs of lengths are
// counted, not stepped through, and values are skipped, not read.
#include "kit/vorbis_headers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Bits in the order Vorbis packs them, the lowest of each byte first. Like
// libogg's reader, a read past the end gives -1 and so does every read after it.
struct BitReader {
  const uint8_t* data;
  uint64_t size_bits;
  uint64_t at = 0;
  bool overflow = false;

  int64_t Read(int bits) {
    if (overflow || at + static_cast<uint64_t>(bits) > size_bits) {
      overflow = true;
      return -1;
    }
    uint64_t value = 0;
    for (int done = 0; done < bits;) {
      const int shift = static_cast<int>(at % 8);
      const int take = std::min(8 - shift, bits - done);
      const uint64_t piece = (data[at / 8] >> shift) & ((1u << take) - 1);
      value |= piece << done;
      done += take;
      at += static_cast<uint64_t>(take);
    }
    return static_cast<int64_t>(value);
  }
  // Whole bytes not yet begun, as libogg counts what is left.
  int64_t BytesLeft() const { return static_cast<int64_t>(size_bits / 8 - (at + 7) / 8); }
  void Skip(uint64_t bits) { at += bits; }  // callers check BytesLeft first
};

// Bits needed for v: 0 for 0, 1 for 1, 2 for 2 and 3...
int ILog(int64_t v) {
  return v <= 0 ? 0 : static_cast<int>(std::bit_width(static_cast<uint64_t>(v)));
}

// The type byte and "vorbis" that open every header packet.
bool ReadPacketType(BitReader& bits, int type) {
  if (bits.Read(8) != type) return false;
  for (const char c : {'v', 'o', 'r', 'b', 'i', 's'}) {
    if (bits.Read(8) != c) return false;
  }
  return true;
}

// The greatest v with v^dimensions <= entries: the values on each axis of a
// lattice book.
int64_t LatticeValues(int64_t entries, int64_t dimensions) {
  if (entries < 1 || dimensions < 1) return 0;
  auto fits = [&](int64_t v) {  // v^dimensions <= entries, without overflow
    int64_t power = 1;
    for (int64_t d = 0; d < dimensions; ++d) {
      if (power > entries / v) return false;
      power *= v;
    }
    return true;
  };
  int64_t v = std::max<int64_t>(
      1, static_cast<int64_t>(std::floor(
             std::pow(static_cast<double>(entries), 1.0 / static_cast<double>(dimensions)))));
  while (v > 1 && !fits(v)) --v;
  while (fits(v + 1)) ++v;
  return v;
}

struct Book {
  int64_t dimensions = 0;
  int64_t entries = 0;
  int map_type = 0;
};

// One codebook; adds what libvorbis builds for it to the figures.
bool ReadCodebook(BitReader& bits, Book& book, VorbisSetupFigures& figures) {
  if (bits.Read(24) != 0x564342) return false;
  book.dimensions = bits.Read(16);
  book.entries = bits.Read(24);
  if (book.entries < 0 || ILog(book.dimensions) + ILog(book.entries) > 24) return false;
  int64_t used = 0;
  const int64_t ordered = bits.Read(1);
  if (ordered == 0) {
    const bool sparse = bits.Read(1) != 0;
    // libvorbis asks for a bit or five per entry to be there before it reads them.
    if ((book.entries * (sparse ? 1 : 5) + 7) / 8 > bits.BytesLeft()) return false;
    for (int64_t i = 0; i < book.entries; ++i) {
      if (sparse && bits.Read(1) == 0) continue;
      if (bits.Read(5) < 0) return false;
      ++used;
    }
    if (bits.overflow) return false;
  } else if (ordered == 1) {
    // Runs of entries of each length in turn, from a first length up.
    int64_t length = bits.Read(5) + 1;
    if (length == 0) return false;
    for (int64_t i = 0; i < book.entries; ++length) {
      const int64_t run = bits.Read(ILog(book.entries - i));
      if (run < 0) return false;
      if (length > 32 || run > book.entries - i || (run > 0 && (run - 1) >> (length - 1) > 1))
        return false;
      i += run;
    }
    used = book.entries;
  } else {
    return false;
  }
  book.map_type = static_cast<int>(bits.Read(4));
  int64_t quantised = 0;
  if (book.map_type == 1 || book.map_type == 2) {
    bits.Read(32);  // least value
    bits.Read(32);  // step
    const int64_t value_bits = bits.Read(4) + 1;
    if (bits.Read(1) < 0) return false;  // whether values add up along a vector
    quantised = book.map_type == 1 ? LatticeValues(book.entries, book.dimensions)
                                   : book.entries * book.dimensions;
    if ((quantised * value_bits + 7) / 8 > bits.BytesLeft()) return false;
    bits.Skip(static_cast<uint64_t>(quantised * value_bits));
  } else if (book.map_type != 0) {
    return false;
  }
  const int64_t vectors = book.map_type == 0 ? 0 : used * book.dimensions;
  figures.most_used_entries = std::max(figures.most_used_entries, used);
  figures.most_vector_values = std::max({figures.most_vector_values, vectors, quantised});
  // As read: a length per entry and a long per quantised value. As built: a
  // codeword, an index and a length per used entry, a float per vector value and a
  // first-lookup table of up to 256 entries.
  figures.bytes += book.entries + quantised * 8 + used * 9 + vectors * 4 + 1024;
  return true;
}

bool ReadFloor(BitReader& bits, const Book* books, int book_count) {
  const int64_t type = bits.Read(16);
  if (type == 0) {
    const int64_t order = bits.Read(8);
    const int64_t rate = bits.Read(16);
    const int64_t bark_map = bits.Read(16);
    bits.Read(6);  // amplitude bits
    bits.Read(8);  // amplitude offset
    const int64_t floor_books = bits.Read(4) + 1;
    if (order < 1 || rate < 1 || bark_map < 1 || floor_books < 1) return false;
    for (int64_t j = 0; j < floor_books; ++j) {
      const int64_t book = bits.Read(8);
      if (book < 0 || book >= book_count) return false;
      if (books[book].map_type == 0 || books[book].dimensions < 1) return false;
    }
    return true;
  }
  if (type != 1) return false;
  // A negative count (the packet ran out) reads as none, as libvorbis takes it.
  const int64_t partitions = bits.Read(5);
  int64_t partition_class[32] = {};
  int64_t most_class = -1;
  for (int64_t j = 0; j < partitions; ++j) {
    partition_class[j] = bits.Read(4);
    if (partition_class[j] < 0) return false;
    most_class = std::max(most_class, partition_class[j]);
  }
  int64_t class_dimensions[16] = {};
  for (int64_t j = 0; j <= most_class; ++j) {
    class_dimensions[j] = bits.Read(3) + 1;
    const int64_t subclasses = bits.Read(2);
    if (subclasses < 0) return false;
    if (subclasses > 0) {
      const int64_t master = bits.Read(8);
      if (master < 0 || master >= book_count) return false;
    }
    for (int64_t k = 0; k < (int64_t{1} << subclasses); ++k) {
      const int64_t book = bits.Read(8) - 1;
      if (book < -1 || book >= book_count) return false;
    }
  }
  bits.Read(2);  // multiplier
  const int64_t range_bits = bits.Read(4);
  if (range_bits < 0) return false;
  // The x positions of the posts: at most 65, none twice.
  int64_t posts[65] = {0, int64_t{1} << range_bits};
  int64_t count = 0;
  for (int64_t j = 0; j < partitions; ++j) {
    const int64_t end = count + class_dimensions[partition_class[j]];
    if (end > 63) return false;
    for (; count < end; ++count) {
      const int64_t x = bits.Read(static_cast<int>(range_bits));
      if (x < 0 || x >= (int64_t{1} << range_bits)) return false;
      posts[count + 2] = x;
    }
  }
  std::sort(posts, posts + count + 2);
  return std::adjacent_find(posts, posts + count + 2) == posts + count + 2;
}

bool ReadResidue(BitReader& bits, const Book* books, int book_count, VorbisSetupFigures& figures) {
  const int64_t type = bits.Read(16);
  if (type < 0 || type > 2) return false;
  bits.Read(24);  // begin
  bits.Read(24);  // end
  bits.Read(24);  // partition size
  const int64_t classifications = bits.Read(6) + 1;
  const int64_t class_book = bits.Read(8);
  if (class_book < 0) return false;
  int64_t stage_books = 0;
  for (int64_t j = 0; j < classifications; ++j) {
    int64_t cascade = bits.Read(3);
    const int64_t more = bits.Read(1);
    if (more < 0) return false;
    if (more == 1) {
      const int64_t high = bits.Read(5);
      if (high < 0) return false;
      cascade |= high << 3;
    }
    stage_books += std::popcount(static_cast<uint64_t>(cascade & 0xff));
  }
  int64_t stage_book[512];
  for (int64_t j = 0; j < stage_books; ++j) {
    stage_book[j] = bits.Read(8);
    if (stage_book[j] < 0) return false;
  }
  if (class_book >= book_count) return false;
  for (int64_t j = 0; j < stage_books; ++j) {
    if (stage_book[j] >= book_count || books[stage_book[j]].map_type == 0) return false;
  }
  // The decode map has an entry, of a value per dimension, for every combination
  // of classifications the classification book can code; libvorbis refuses a book
  // with fewer entries than that.
  const int64_t dimensions = books[class_book].dimensions;
  if (dimensions < 1) return false;
  int64_t combinations = 1;
  for (int64_t d = 0; d < dimensions; ++d) {
    combinations *= classifications;
    if (combinations > books[class_book].entries) return false;
  }
  figures.most_residue_map = std::max(figures.most_residue_map, combinations);
  // A pointer, an allocation's overhead and an int per dimension for each entry.
  figures.bytes += combinations * (8 + 16 + 4 * dimensions);
  return true;
}

bool ReadMapping(BitReader& bits, int channels, int floors, int residues) {
  if (bits.Read(16) != 0) return false;
  const int64_t has_submaps = bits.Read(1);
  if (has_submaps < 0) return false;
  const int64_t submaps = has_submaps == 1 ? bits.Read(4) + 1 : 1;
  if (submaps <= 0) return false;
  const int64_t coupled = bits.Read(1);
  if (coupled < 0) return false;
  if (coupled == 1) {
    const int64_t steps = bits.Read(8) + 1;
    if (steps <= 0) return false;
    for (int64_t i = 0; i < steps; ++i) {
      const int64_t magnitude = bits.Read(ILog(channels - 1));
      const int64_t angle = bits.Read(ILog(channels - 1));
      if (magnitude < 0 || angle < 0 || magnitude == angle || magnitude >= channels ||
          angle >= channels)
        return false;
    }
  }
  if (bits.Read(2) != 0) return false;  // reserved
  if (submaps > 1) {
    for (int c = 0; c < channels; ++c) {
      const int64_t submap = bits.Read(4);
      if (submap < 0 || submap >= submaps) return false;
    }
  }
  for (int64_t i = 0; i < submaps; ++i) {
    bits.Read(8);  // an unused time configuration
    const int64_t floor = bits.Read(8);
    if (floor < 0 || floor >= floors) return false;
    const int64_t residue = bits.Read(8);
    if (residue < 0 || residue >= residues) return false;
  }
  return true;
}

}  // namespace

bool ReadVorbisIdHeader(const uint8_t* packet, size_t size, VorbisIdHeader& id) {
  BitReader bits{packet, uint64_t{size} * 8};
  if (!ReadPacketType(bits, 1) || bits.Read(32) != 0) return false;
  id.channels = static_cast<int>(bits.Read(8));
  id.rate = static_cast<long>(bits.Read(32));
  for (int i = 0; i < 3; ++i) bits.Read(32);  // bit rates
  const int64_t short_block = bits.Read(4);
  const int64_t long_block = bits.Read(4);
  if (short_block < 0 || long_block < 0 || id.rate < 1 || id.channels < 1) return false;
  if (short_block < 6 || long_block < short_block || long_block > 13) return false;
  return bits.Read(1) == 1;
}

bool ReadVorbisCommentHeader(const uint8_t* packet, size_t size, VorbisCommentFigures& figures) {
  figures = {0, static_cast<int64_t>(size)};
  BitReader bits{packet, uint64_t{size} * 8};
  if (!ReadPacketType(bits, 3)) return false;
  const int64_t storage = static_cast<int64_t>(size);
  // Lengths are read as libvorbis's signed ints: past 2^31 they are negative.
  const int64_t vendor = static_cast<int32_t>(bits.Read(32));
  if (vendor < 0 || vendor > storage - 8 || vendor > bits.BytesLeft()) return false;
  bits.Skip(static_cast<uint64_t>(vendor) * 8);
  const int64_t comments = static_cast<int32_t>(bits.Read(32));
  if (comments < 0 || comments > bits.BytesLeft() / 4) return false;
  figures.comments = comments;
  for (int64_t i = 0; i < comments; ++i) {
    const int64_t length = static_cast<int32_t>(bits.Read(32));
    if (length < 0 || length > bits.BytesLeft()) return false;
    bits.Skip(static_cast<uint64_t>(length) * 8);
  }
  return bits.Read(1) == 1;
}

bool ReadVorbisSetupHeader(const uint8_t* packet, size_t size, int channels,
                           VorbisSetupFigures& figures) {
  figures = {};
  BitReader bits{packet, uint64_t{size} * 8};
  if (!ReadPacketType(bits, 5) || channels < 1) return false;
  const int book_count = static_cast<int>(bits.Read(8) + 1);
  if (book_count <= 0) return false;
  Book books[256];
  for (int i = 0; i < book_count; ++i) {
    if (!ReadCodebook(bits, books[i], figures)) return false;
  }
  const int64_t times = bits.Read(6) + 1;
  if (times <= 0) return false;
  for (int64_t i = 0; i < times; ++i) {
    if (bits.Read(16) != 0) return false;
  }
  const int floors = static_cast<int>(bits.Read(6) + 1);
  if (floors <= 0) return false;
  for (int i = 0; i < floors; ++i) {
    if (!ReadFloor(bits, books, book_count)) return false;
  }
  const int residues = static_cast<int>(bits.Read(6) + 1);
  if (residues <= 0) return false;
  for (int i = 0; i < residues; ++i) {
    if (!ReadResidue(bits, books, book_count, figures)) return false;
  }
  const int mappings = static_cast<int>(bits.Read(6) + 1);
  if (mappings <= 0) return false;
  for (int i = 0; i < mappings; ++i) {
    if (!ReadMapping(bits, channels, floors, residues)) return false;
  }
  const int64_t modes = bits.Read(6) + 1;
  if (modes <= 0) return false;
  for (int64_t i = 0; i < modes; ++i) {
    bits.Read(1);  // block size
    const int64_t window = bits.Read(16);
    const int64_t transform = bits.Read(16);
    const int64_t mapping = bits.Read(8);
    if (window >= 1 || transform >= 1 || mapping < 0 || mapping >= mappings) return false;
  }
  return bits.Read(1) == 1;
}
