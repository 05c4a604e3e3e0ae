#pragma once
// Writes picture (.dxg) and sound (.dxw) archives in the format the game reads.
// Used by the asset generator and by `dxgtool pack`.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Surface.h"

namespace selvira {

struct TPictureItemDesc {
  std::string Name;
  int32_t PatternWidth = 0, PatternHeight = 0;  // 0: the whole picture
  int32_t SkipWidth = 0, SkipHeight = 0;
  bool SystemMemory = false;
  bool Transparent = true;
  uint32_t TransparentColor = 0;  // 0x00RRGGBB
  TSurface Picture;               // stored as a 24-bit "TBitmap"
};

struct TWaveItemDesc {
  std::string Name;
  std::vector<uint8_t> Riff;  // a whole RIFF WAVE file image
  bool Looped = false;
  int32_t MaxPlayingCount = 0;
};

std::vector<uint8_t> WritePictureArchive(const std::vector<TPictureItemDesc>& items);
std::vector<uint8_t> WriteWaveArchive(const std::vector<TWaveItemDesc>& items);
// Writes bytes to a file, creating parent folders; throws std::runtime_error naming the file.
void SaveBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace selvira
