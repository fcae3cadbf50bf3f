// A sound file's pages and Vorbis headers, read once before vorbisfile opens it:
// vorbisfile trusts both, and builds and searches whatever they declare.
#include <algorithm>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/sound_internal.h"
#include "kit/vorbis_headers.h"

namespace {

// The header packets of the stream being read, taken from its pages as vorbisfile
// will take them.
struct LinkHeaders {
  ogg_stream_state stream;
  bool reading = false;  // the stream is open and its headers are not all read
  int packets = 0;
  int channels = 0;
};

std::string LinkName(int link) {
  return "link " + std::to_string(link + 1);
}

bool Refuse(std::string& reason, const std::string& why) {
  reason = why;
  return false;
}

// One header packet of the stream's first three; false when the file is refused.
// A stream that is not Vorbis, or whose headers libvorbis would refuse, is left
// for vorbisfile to pass over or refuse: libvorbis builds nothing from it.
bool CheckHeaderPacket(const ogg_packet& packet, int link, LinkHeaders& headers,
                       int64_t& file_setup_bytes, std::string& reason) {
  const int index = headers.packets++;
  const size_t size = static_cast<size_t>(packet.bytes);
  if (index == 0) {
    VorbisIdHeader id;
    headers.reading = packet.b_o_s && ReadVorbisIdHeader(packet.packet, size, id);
    headers.channels = id.channels;
  } else if (index == 1) {
    VorbisCommentFigures comment;
    headers.reading = ReadVorbisCommentHeader(packet.packet, size, comment);
    if (comment.bytes > kMaxVorbisCommentBytes)
      return Refuse(reason, "Vorbis comment header of " + LinkName(link) +
                                " too large: " + std::to_string(comment.bytes) +
                                " bytes (at most " + std::to_string(kMaxVorbisCommentBytes) + ")");
    if (comment.comments > kMaxVorbisComments)
      return Refuse(reason, "Vorbis comment header of " + LinkName(link) +
                                " too large: " + std::to_string(comment.comments) +
                                " comments (at most " + std::to_string(kMaxVorbisComments) + ")");
  } else {
    headers.reading = false;
    VorbisSetupFigures setup;
    const bool read = ReadVorbisSetupHeader(packet.packet, size, headers.channels, setup);
    // libvorbis keeps what a setup declares up to a fault before it refuses it.
    if (!VorbisSetupWithinBounds(setup, link, reason)) return false;
    if (!read) return true;
    // vorbisfile keeps every link's books while the file is open.
    file_setup_bytes += setup.bytes;
    if (file_setup_bytes > kMaxVorbisFileSetupBytes)
      return Refuse(reason, "Vorbis setups of the links together too costly: about " +
                                std::to_string(file_setup_bytes) + " bytes of tables (at most " +
                                std::to_string(kMaxVorbisFileSetupBytes) + ")");
  }
  return true;
}

// Takes a page of the stream whose headers are being read.
bool ReadHeaderPage(ogg_page& page, int link, LinkHeaders& headers, int64_t& file_setup_bytes,
                    std::string& reason) {
  if (ogg_stream_pagein(&headers.stream, &page) != 0) {
    headers.reading = false;
    return true;
  }
  ogg_packet packet;
  for (int got; headers.reading && (got = ogg_stream_packetout(&headers.stream, &packet)) != 0;) {
    if (got < 0) {  // a gap among the headers: vorbisfile refuses the link
      headers.reading = false;
    } else if (!CheckHeaderPacket(packet, link, headers, file_setup_bytes, reason)) {
      return false;
    }
  }
  // A header packet still coming may not grow past what the two bounds allow.
  const long pending = headers.stream.body_fill - headers.stream.body_returned;
  if (headers.reading && pending > kMaxVorbisCommentBytes + kMaxVorbisSetupPacketBytes)
    return Refuse(reason, "Vorbis headers of " + LinkName(link) + " larger than " +
                              std::to_string(kMaxVorbisCommentBytes + kMaxVorbisSetupPacketBytes) +
                              " bytes");
  return true;
}

}  // namespace

bool VorbisSetupWithinBounds(const VorbisSetupFigures& figures, int link, std::string& reason) {
  const std::string name = "Vorbis setup of " + LinkName(link) + " too costly: ";
  if (figures.most_used_entries > kMaxVorbisBookUsedEntries)
    return Refuse(reason, name + "a codebook of " + std::to_string(figures.most_used_entries) +
                              " used entries (at most " +
                              std::to_string(kMaxVorbisBookUsedEntries) + ")");
  if (figures.most_vector_values > kMaxVorbisBookValues)
    return Refuse(reason, name + "a codebook of " + std::to_string(figures.most_vector_values) +
                              " vector values (at most " + std::to_string(kMaxVorbisBookValues) +
                              ")");
  if (figures.most_residue_map > kMaxVorbisResidueMap)
    return Refuse(reason, name + "a residue decode map of " +
                              std::to_string(figures.most_residue_map) + " entries (at most " +
                              std::to_string(kMaxVorbisResidueMap) + ")");
  if (figures.bytes > kMaxVorbisSetupBytes)
    return Refuse(reason, name + "about " + std::to_string(figures.bytes) +
                              " bytes of tables (at most " + std::to_string(kMaxVorbisSetupBytes) +
                              ")");
  return true;
}

bool CheckOggLayout(const std::string& path, std::string& reason) {
  FILE* file = OpenRegularFile(path.c_str(), reason);
  if (!file) return false;
  // libogg's own page finder, so that exactly the pages vorbisfile would accept are
  // seen; damaged pages and junk between them are passed over as it passes them.
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  LinkHeaders headers;
  ogg_stream_init(&headers.stream, 0);
  std::vector<long> ended;  // streams that have given way to another
  long current = 0;
  int64_t bytes = 0, junk = 0, setup_bytes = 0;
  bool any = false, ok = true;
  for (bool more = true; ok && more;) {
    char* buffer = ogg_sync_buffer(&sync, 65536);
    const size_t got = buffer ? std::fread(buffer, 1, 65536, file) : 0;
    more = got > 0;
    bytes += static_cast<int64_t>(got);
    ogg_sync_wrote(&sync, static_cast<long>(got));
    if (bytes > kMaxSoundFileBytes)
      ok =
          Refuse(reason, "sound file larger than " + std::to_string(kMaxSoundFileBytes) + " bytes");
    ogg_page page;
    for (long step; ok && (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
      if (step < 0) {
        // vorbisfile searches junk for pages again and again as it maps the
        // links, in a time that grows with the square of the junk's length. A
        // file cut inside its last page leaves no junk (the cut page is never
        // complete), and a damaged page of any size is less than this.
        junk -= step;
        if (junk > kMaxOggJunkBytes)
          ok = Refuse(reason, "more than " + std::to_string(kMaxOggJunkBytes) +
                                  " bytes outside intact Ogg pages");
        continue;
      }
      const long serial = ogg_page_serialno(&page);
      if (!any || serial != current) {
        // A page of a stream that an earlier stream's run already left behind (a
        // chain going back to an earlier link, or streams interleaved) breaks what
        // vorbisfile's open assumes when it bisects the file for its links: their
        // byte ranges and lengths, which skipping a link and finding a loop's page
        // rely on, would come out wrong.
        if (std::find(ended.begin(), ended.end(), serial) != ended.end())
          ok = Refuse(reason, "Ogg pages out of order: stream " + std::to_string(serial) +
                                  " goes on after a later stream began");
        if (any) ended.push_back(current);
        current = serial;
        any = true;
        // vorbisfile keeps every link's headers while the file is open, and again
        // for each voice that streams it.
        if (ok && static_cast<int>(ended.size()) + 1 > kMaxOggLinks)
          ok = Refuse(reason, "more than " + std::to_string(kMaxOggLinks) + " Ogg streams");
        ogg_stream_reset_serialno(&headers.stream, static_cast<int>(serial));
        headers.reading = true;
        headers.packets = headers.channels = 0;
      }
      if (ok && headers.reading)
        ok = ReadHeaderPage(page, static_cast<int>(ended.size()), headers, setup_bytes, reason);
    }
  }
  ogg_stream_clear(&headers.stream);
  ogg_sync_clear(&sync);
  std::fclose(file);
  return ok;
}
