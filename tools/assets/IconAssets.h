#pragma once
// The application icon at the sizes desktops ask for.
#include <filesystem>
#include <string>

#include "Painter.h"

namespace selvira::assets {

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The icon at size x size pixels, with alpha (the corners are transparent).
TCanvas DrawAppIcon(int size);
// Writes iconDir/hicolor/NxN/apps/<name>.png for every size.
void GenerateIcons(const std::filesystem::path& iconDir, const std::string& name);

}  // namespace selvira::assets
