// selvira-assets GAME_DIR: writes the game's data folder.
// selvira-assets --icons ICON_DIR NAME: writes the application icons.
// Deterministic: the same source always gives byte-identical files.
#include <cstdio>
#include <exception>
#include <string>

#include "IconAssets.h"
#include "PictureAssets.h"
#include "SoundAssets.h"

int main(int argc, char** argv) {
  const bool icons = argc == 4 && std::string(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: selvira-assets GAME_DIR\n       selvira-assets --icons ICON_DIR NAME\n");
    return 2;
  }
  try {
    if (icons) {
      selvira::assets::GenerateIcons(argv[2], argv[3]);
    } else {
      selvira::assets::GeneratePictures(argv[1]);
      selvira::assets::GenerateSoundsAndMusic(argv[1]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "selvira-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
