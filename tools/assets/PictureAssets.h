#pragma once
#include <filesystem>
namespace selvira::assets {
// Draws every picture and writes Data/Res/Res1.dxg and Data/Res/Res2.dxg under gameDir.
void GeneratePictures(const std::filesystem::path& gameDir);
}
