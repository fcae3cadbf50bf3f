/*
 * Builds Vorbis header packets with a bit writer that packs each value lowest bit first, and
 * rebuilds Ogg files around them with libogg. WalkLinks reads the whole file through an
 * ogg_sync_state, gathers the first three packets of each link (a link starts wherever the serial
 * number changes) and passes that link's later pages on untouched. ReplaceVorbisHeaders
 * repaginates each link's three headers with the given comment and setup packets swapped in, then
 * renumbers and re-checksums the audio pages that follow. HeaderFuzzInput instead joins the first
 * link's headers into one flat buffer.
 */
#include "support/vorbis_craft.h"

#include <ogg/ogg.h>

#include <bit>
#include <cstring>

namespace {

// Bits in Vorbis's order, the lowest of each byte first.
struct BitWriter {
  CraftedBytes bytes;
  // Starting at 8 makes the first Put append a fresh byte; once bytes is non-empty, used stays
  // between 1 and 8.
  int used = 8;  // bits taken of the last byte

  void Put(uint64_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (used == 8) {
        bytes.push_back(0);
        used = 0;
      }
      // Example: Put(5, 3) on an empty writer sets bits 0 and 2 of a new byte, giving 0x05 with
      // used = 3.
      bytes.back() |= static_cast<uint8_t>(((value >> i) & 1) << used);
      ++used;
    }
  }
  // The type byte followed by the six letters opens every Vorbis header packet.
  void PutType(int type) {
    Put(static_cast<uint64_t>(type), 8);
    for (const char c : {'v', 'o', 'r', 'b', 'i', 's'}) Put(static_cast<uint8_t>(c), 8);
  }
};

// The number of bits needed for v: ILog(0) = 0, ILog(5) = 3, ILog(8) = 4.
int ILog(int64_t v) {
  return static_cast<int>(std::bit_width(static_cast<uint64_t>(v)));
}

void PutBook(BitWriter& out, const CraftedBook& book) {
  out.Put(0x564342, 24);
  out.Put(static_cast<uint64_t>(book.dimensions), 16);
  out.Put(static_cast<uint64_t>(book.entries), 24);
  if (book.sparse) {
    out.Put(0, 1);  // unordered
    out.Put(1, 1);  // sparse
    for (int i = 0; i < book.entries; ++i) {
      // Sparse form: one used flag per entry, and a 5-bit length (stored minus one) only after a
      // set flag, so entry 0 and entry 1 each get length 1.
      out.Put(i < 2 ? 1 : 0, 1);
      if (i < 2) out.Put(0, 5);  // length 1
    }
  } else {
    // 2^k + m entries: 2^k - m of length k and 2m of length k + 1.
    const int k = ILog(book.entries) - 1;
    // Example: 5 entries give ILog(5) = 3, k = 2 and m = 1, so 3 codes of length 2 and 2 of length
    // 3; 3/4 + 2/8 = 1 makes the prefix code complete. With 4 entries m = 0 and a single run of
    // four length-2 codes is written.
    const int m = book.entries - (1 << k);
    out.Put(1, 1);  // ordered
    // The ordered form stores the first length minus one, so k must be at least 1, that is,
    // entries at least 2.
    out.Put(static_cast<uint64_t>(k - 1), 5);
    // Each run count is ILog(entries still unassigned) bits wide: all entries before the first
    // run, and entries - (2^k - m) = 2m before the second.
    out.Put(static_cast<uint64_t>((1 << k) - m), ILog(book.entries));
    if (m > 0) out.Put(static_cast<uint64_t>(2 * m), ILog(2 * m));
  }
  if (book.lattice) {
    out.Put(1, 4);  // lattice
    // Minimum and delta are both packed floats of zero, and value bits stored minus one make one
    // bit per value. Lookup type 1 has the largest r with r^dimensions ≤ entries values, which is
    // 1 when entries < 2^dimensions.
    out.Put(0, 32);
    out.Put(0, 32);
    out.Put(0, 4);  // one-bit values
    out.Put(0, 1);
    out.Put(0, 1);  // the one value (entries < 2^dimensions)
  } else {
    out.Put(0, 4);  // no values
  }
}

// Writes the page's bytes with its sequence number set and its checksum redone.
void PutPage(CraftedBytes& out, const ogg_page& page, long sequence) {
  CraftedBytes header(page.header, page.header + page.header_len);
  CraftedBytes body(page.body, page.body + page.body_len);
  // Bytes 18 to 21 of an Ogg page header hold the page sequence number, lowest byte first.
  for (int i = 0; i < 4; ++i) header[18 + i] = static_cast<uint8_t>(sequence >> (8 * i));
  ogg_page copy{header.data(), static_cast<long>(header.size()), body.data(),
                static_cast<long>(body.size())};
  // The checksum covers the new sequence number and is written through copy's pointer into header,
  // so it must come after the renumbering and before the append.
  ogg_page_checksum_set(&copy);
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), body.begin(), body.end());
}

// Calls `take` with each link's header packets in turn and `page` with each
// audio page, in file order.
template <typename TakeHeaders, typename TakePage>
void WalkLinks(const CraftedBytes& file, TakeHeaders take, TakePage page_out) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  // The whole file goes in at once, so pageout yields every complete page in file order.
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::memcpy(buffer, file.data(), file.size());
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  ogg_stream_state in;
  ogg_stream_init(&in, 0);
  long serial = -1;
  // Counts the header packets gathered for the current link; at 3 the link's headers are complete
  // and its later pages go to page_out.
  int headers = 3;
  ogg_packet packets[3];
  CraftedBytes kept[3];
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    // A new serial number starts a new link, so the stream is reset to it and the header count
    // starts over.
    if (ogg_page_serialno(&page) != serial) {
      serial = ogg_page_serialno(&page);
      ogg_stream_reset_serialno(&in, static_cast<int>(serial));
      headers = 0;
    }
    if (headers == 3) {
      page_out(page);
      continue;
    }
    ogg_stream_pagein(&in, &page);
    ogg_packet packet;
    while (headers < 3 && ogg_stream_packetout(&in, &packet) == 1) {
      // Packets from ogg_stream_packetout point into the stream's own buffer, which later stream
      // calls can reuse, so each one is copied into kept and redirected to that copy before take
      // sees all three.
      kept[headers].assign(packet.packet, packet.packet + packet.bytes);
      packets[headers] = packet;
      packets[headers].packet = kept[headers].data();
      if (++headers == 3) take(serial, packets);
    }
  }
  ogg_stream_clear(&in);
  ogg_sync_clear(&sync);
}

}  // namespace

CraftedBytes CraftSetupHeader(const std::vector<CraftedBook>& books,
                              const std::vector<CraftedResidue>& residues) {
  BitWriter out;
  out.PutType(5);
  // Vorbis stores the book count minus one in 8 bits, so books must hold between 1 and 256
  // entries.
  out.Put(books.size() - 1, 8);
  for (const CraftedBook& book : books) PutBook(out, book);
  out.Put(0, 6);   // one time placeholder
  out.Put(0, 16);  // of type 0
  out.Put(0, 6);   // one floor
  out.Put(1, 16);  // of type 1
  out.Put(0, 5);   // no partitions
  out.Put(0, 2);   // multiplier 1
  // Floor type 1 with no partitions still needs a multiplier and range bits; 2^8 = 256 gives the
  // end post.
  out.Put(8, 4);   // eight range bits: posts at 0 and 256
  out.Put(residues.size() - 1, 6);
  for (const CraftedResidue& residue : residues) {
    out.Put(0, 16);  // type 0
    // The residue's begin, end and partition size minus one, all zero.
    out.Put(0, 24);
    out.Put(0, 24);
    out.Put(0, 24);
    out.Put(static_cast<uint64_t>(residue.classifications - 1), 6);
    out.Put(static_cast<uint64_t>(residue.class_book), 8);
    // Four zero bits per classification are a zero low cascade and a clear flag for the high bits,
    // so no stage book numbers follow.
    for (int c = 0; c < residue.classifications; ++c) out.Put(0, 4);  // no stage books
  }
  out.Put(0, 6);   // one mapping
  out.Put(0, 16);  // of type 0
  out.Put(0, 1);   // one submap
  out.Put(0, 1);   // no coupling
  // Two reserved bits, then one submap's time, floor and residue numbers.
  out.Put(0, 2);
  out.Put(0, 8);  // time
  out.Put(0, 8);  // floor 0
  out.Put(0, 8);  // residue 0
  out.Put(0, 6);  // one mode
  // The one mode's block flag, window type, transform type and mapping number, all zero.
  out.Put(0, 1);
  out.Put(0, 16);
  out.Put(0, 16);
  out.Put(0, 8);
  out.Put(1, 1);  // framing
  return out.bytes;
}

CraftedBytes CraftCommentHeader(int64_t comments, int64_t each_bytes) {
  BitWriter out;
  out.PutType(3);
  // A vendor string of length 1, the byte 'x'.
  out.Put(1, 32);
  out.Put('x', 8);
  out.Put(static_cast<uint64_t>(comments), 32);
  out.bytes.reserve(out.bytes.size() + static_cast<size_t>(comments * (4 + each_bytes) + 1));
  for (int64_t c = 0; c < comments; ++c) {
    out.Put(static_cast<uint64_t>(each_bytes), 32);
    // Raw bytes can be appended here only because every field so far spans whole bytes, leaving
    // used at 8; the next Put then starts a fresh byte of its own.
    out.bytes.insert(out.bytes.end(), static_cast<size_t>(each_bytes), 'a');
  }
  out.Put(1, 1);
  return out.bytes;
}

CraftedBytes ReplaceVorbisHeaders(const CraftedBytes& file, const CraftedBytes* comment,
                                  const CraftedBytes* setup) {
  CraftedBytes out;
  long sequence = 0;
  auto headers = [&](long serial, ogg_packet* packets) {
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));
    for (int i = 0; i < 3; ++i) {
      ogg_packet packet = packets[i];
      // Packet 0 (identification) is always kept; packet 1 takes `comment` and packet 2 takes
      // `setup` when those are not null.
      const CraftedBytes* with = i == 1 ? comment : i == 2 ? setup : nullptr;
      if (with) {
        packet.packet = const_cast<uint8_t*>(with->data());
        packet.bytes = static_cast<long>(with->size());
      }
      ogg_stream_packetin(&stream, &packet);
      ogg_page page;
      // The identification header has a page of its own, as encoders write it.
      while ((i == 0 || i == 2) && ogg_stream_flush(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
      }
    }
    // The next page number after the headers, so the audio pages of this link continue the
    // numbering.
    sequence = stream.pageno;
    ogg_stream_clear(&stream);
  };
  // One counter serves every link, and each link's headers reset it before its audio pages arrive.
  WalkLinks(file, headers, [&](const ogg_page& page) { PutPage(out, page, sequence++); });
  return out;
}

CraftedBytes HeaderFuzzInput(const CraftedBytes& file) {
  CraftedBytes out;
  auto headers = [&](long, ogg_packet* packets) {
    // Only the first link is taken; later links are ignored.
    if (!out.empty()) return;
    out.assign(packets[0].packet, packets[0].packet + packets[0].bytes);
    // Truncates or zero-pads the identification packet to 30 bytes, the fixed size of a Vorbis
    // identification header, so the length field always starts at offset 30.
    out.resize(30);
    // Example: a 300-byte comment header gives the bytes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(packets[1].bytes >> (8 * i)));
    out.insert(out.end(), packets[1].packet, packets[1].packet + packets[1].bytes);
    out.insert(out.end(), packets[2].packet, packets[2].packet + packets[2].bytes);
  };
  WalkLinks(file, headers, [](const ogg_page&) {});
  return out;
}
