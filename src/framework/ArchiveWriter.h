#pragma once
// Writes picture (.dxg) and sound (.dxw) archives in the format the game reads.
// Used by the asset generator and by `dxgtool pack`.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "core/Surface.h"

namespace selvira {

// The writer takes items in the shape the reader gives them back (Archive.h);
// a picture is stored as a 24-bit "TBitmap".
using TPictureItemDesc = TArchivePicture;
using TWaveItemDesc = TArchiveWave;

std::vector<uint8_t> WritePictureArchive(const std::vector<TPictureItemDesc>& items);
std::vector<uint8_t> WriteWaveArchive(const std::vector<TWaveItemDesc>& items);
// Writes bytes to a file, creating parent folders; throws std::runtime_error naming the file.
void SaveBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace selvira
