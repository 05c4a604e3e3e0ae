// Writes a seed corpus for the archive fuzzer: small valid archives, bitmaps
// of every depth and compression, and waves.
#include <cstdio>
#include <string>

#include "framework/ArchiveWriter.h"
#include "framework/Wave.h"

using namespace selvira;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  TPictureItemDesc a;
  a.Name = "Player";
  a.Picture.Resize(9, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) a.Picture.SetPixel(x, y, uint32_t(x * 0x1F0000 + y * 0x3300 + 7));
  a.PatternWidth = 3;
  a.SkipWidth = 0;
  TPictureItemDesc b = a;
  b.Name = "Tiles";
  b.PatternWidth = 2;
  b.PatternHeight = 2;
  b.SkipWidth = 1;
  b.SkipHeight = 1;
  b.Transparent = false;
  b.TransparentColor = 0xFF00FF;
  SaveBytes(dir + "/pictures.dxg", WritePictureArchive({a, b}));
  TWave w;
  w.Format = {1, 1, 22050, 22050, 1, 8, {}};
  w.Data = {128, 130, 140, 120, 100};
  TWaveItemDesc s;
  s.Name = "Shot";
  s.Riff = WriteWaveFile(w);
  s.Looped = true;
  s.MaxPlayingCount = 3;
  SaveBytes(dir + "/sounds.dxw", WriteWaveArchive({s}));
  SaveBytes(dir + "/wave.wav", s.Riff);
  return 0;
}
