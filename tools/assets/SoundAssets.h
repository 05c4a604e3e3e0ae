#pragma once
#include <filesystem>
namespace selvira::assets {
// Synthesizes the effects into Data/Res/Sounds.dxw and composes Data/Music/Menu.xm and Race.xm.
void GenerateSoundsAndMusic(const std::filesystem::path& gameDir);
}
