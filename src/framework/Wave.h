#pragma once
// RIFF WAVE parsing: the "fmt " chunk is the wave format, the "data" chunk the
// samples; any other chunk is skipped by its size. A file without
// "RIFF"/"WAVE", without format or data, or with a chunk that runs past the
// end raises EWaveError "Wave is invalid".
#include <cstdint>
#include <span>
#include <vector>

namespace selvira {

struct TWaveFormat {
  uint16_t FormatTag = 0;  // 1: PCM
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
  std::vector<uint8_t> Extra;  // bytes of the format chunk after the 16-byte record
};

struct TWave {
  TWaveFormat Format;
  std::vector<uint8_t> Data;  // the samples, as stored
};

TWave ParseWave(std::span<const uint8_t> riff);
// Refuses a format no sound device plays (EWaveError naming what is wrong):
// 1 to 8 channels, 1000 to 384000 samples a second, a block of whole samples;
// PCM with 8, 16, 24 or 32 bits and the block its channels need.
void CheckWaveFormat(const TWaveFormat& format);
// A canonical RIFF image of the wave: "fmt " (with its extra bytes) and "data".
std::vector<uint8_t> WriteWaveFile(const TWave& wave);

}  // namespace selvira
