#include "SoundAssets.h"
namespace selvira::assets {
void GenerateSoundsAndMusic(const std::filesystem::path&) {}  // placeholder until the sounds land
}
