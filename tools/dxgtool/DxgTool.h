#pragma once
// dxgtool: lists, extracts, packs and contact-sheets the game's picture (.dxg)
// and sound (.dxw) archives. Reading goes through the game's own reader and
// decoders, so what the tool shows is what the game loads.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "core/Surface.h"

namespace selvira::dxgtool {

// One line of a pack manifest.
struct TManifestItem {
  enum class TKind { Picture, Sound } Kind = TKind::Picture;
  std::string Name;
  std::filesystem::path File;  // relative to the manifest's folder
  int32_t PatternWidth = 0, PatternHeight = 0, SkipWidth = 0, SkipHeight = 0;
  bool Transparent = true, SystemMemory = false;
  uint32_t Key = 0;  // 0x00RRGGBB
  bool Looped = false;
  int32_t MaxPlayingCount = 0;
};

// Manifest lines ("#" starts a comment):
//   picture NAME FILE [pattern=WxH] [skip=WxH] [transparent=0|1] [key=RRGGBB] [sysmem=0|1]
//   sound NAME FILE [looped=0|1] [max=N]
std::vector<TManifestItem> ParseManifest(const std::string& text, const std::string& fileName);
std::string ManifestLine(const TManifestItem& item);

// The pattern grid and transparency of a picture item: the manifest, the archive
// reader and writer, and the picture collection item name these fields alike.
template <class To, class From>
void CopyPatternFields(To& to, const From& from) {
  to.PatternWidth = from.PatternWidth;
  to.PatternHeight = from.PatternHeight;
  to.SkipWidth = from.SkipWidth;
  to.SkipHeight = from.SkipHeight;
  to.Transparent = from.Transparent;
}

// PNG through Cairo. Reading: pixels with alpha under half become `key`
// (the item's colour key), the rest are made opaque.
TSurface ReadPng(const std::filesystem::path& path, uint32_t key);
void WritePng(const std::filesystem::path& path, const TSurface& surface);
// A picture file by extension: .png, or .bmp / .dib (decoded as the game decodes bitmaps).
TSurface ReadPicture(const std::filesystem::path& path, uint32_t key);

int List(const std::filesystem::path& archive);
int Extract(const std::filesystem::path& archive, const std::filesystem::path& dir);
int Pack(const std::filesystem::path& manifest, const std::filesystem::path& out);
int Sheet(const std::filesystem::path& archive, const std::filesystem::path& out);

// "Player" -> "Player"; characters unsafe in a file name become '_'.
std::string SafeFileName(const std::string& name);

}  // namespace selvira::dxgtool
