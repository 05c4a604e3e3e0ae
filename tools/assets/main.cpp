// selvira-assets GAME_DIR: writes the game's data folder. Deterministic: the
// same source always gives byte-identical files.
#include <cstdio>
#include <exception>

#include "PictureAssets.h"
#include "SoundAssets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: selvira-assets GAME_DIR\n");
    return 2;
  }
  try {
    selvira::assets::GeneratePictures(argv[1]);
    selvira::assets::GenerateSoundsAndMusic(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "selvira-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
