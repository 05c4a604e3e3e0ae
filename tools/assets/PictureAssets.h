#pragma once
#include <filesystem>
#include <vector>

#include "framework/ArchiveWriter.h"

namespace selvira::assets {
// The items of picture list 1 (menus) or 2 (gameplay), in archive order.
std::vector<TPictureItemDesc> BuildPictureList(int list);
// Draws every picture and writes Data/Res/Res1.dxg and Data/Res/Res2.dxg under gameDir.
void GeneratePictures(const std::filesystem::path& gameDir);
}
