// Encodes audio as Ogg Vorbis at 44.1 kHz.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Interleaved samples in -1..1 for `channels` channels. The stream serial is
// fixed by the caller so that two runs write the same bytes.
bool WriteOgg(std::string_view path, const std::vector<float>& samples, int channels, float quality,
              uint32_t serial);

}  // namespace assetgen
