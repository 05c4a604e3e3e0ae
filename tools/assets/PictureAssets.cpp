#include "PictureAssets.h"
namespace selvira::assets {
void GeneratePictures(const std::filesystem::path&) {}  // placeholder until the art lands
}
