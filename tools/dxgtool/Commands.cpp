// list, extract and pack.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "DxgTool.h"
#include "framework/ArchiveWriter.h"
#include "framework/PictureList.h"
#include "framework/Wave.h"
#include "platform/DataFile.h"

namespace selvira::dxgtool {

namespace {

// A manifest is one line per item.
constexpr uint64_t kMaxManifestBytes = 16 * 1024 * 1024;

// Runs `parse`, naming the archive and the item in any archive error.
template <class Parse>
auto WithItem(const std::filesystem::path& archive, const std::string& item, Parse parse) {
  // The archive path and item name are added only to EArchiveError; other exceptions pass through
  // unchanged.
  try {
    return parse();
  } catch (const EArchiveError& e) {
    throw EArchiveError(e.Message(), archive.string(), item);
  }
}

// Any archive of another class is treated as a picture archive by List and Extract.
bool IsSoundArchive(std::span<const uint8_t> bytes) {
  return ArchiveClassName(bytes) == "TWaveCollectionComponent";
}

std::string Hex(uint32_t rgb) {
  char buf[8];
  // Only the low 24 bits are printed, as six uppercase digits: 0x12FF00FF prints FF00FF. The
  // buffer fits those six digits and the terminator.
  std::snprintf(buf, sizeof buf, "%06X", rgb & 0xFFFFFF);
  return buf;
}

// The pattern grid as the game cuts it; "invalid" when it cannot be cut.
std::string PatternText(const TArchivePicture& a) {
  // Copies the grid fields into a collection item and lets Initialize cut it, so the printed size
  // and count are the ones it computes. Any std::exception it throws becomes text instead of
  // stopping the listing.
  TPictureCollectionItem item;
  item.PatternWidth = a.PatternWidth;
  item.PatternHeight = a.PatternHeight;
  item.SkipWidth = a.SkipWidth;
  item.SkipHeight = a.SkipHeight;
  item.Picture = a.Picture;
  try {
    item.Initialize();
  } catch (const std::exception&) {
    return "pattern invalid";
  }
  return "pattern " + std::to_string(item.ItemWidth()) + "x" + std::to_string(item.ItemHeight()) + " x" +
         std::to_string(item.PatternTotal());
}

std::string FormatName(uint16_t tag) { return tag == 1 ? "PCM" : "format " + std::to_string(tag); }

std::string Lower(std::string text) {
  // The cast to unsigned char keeps negative char values out of std::tolower.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// File names for the items of one archive, "-" for an item without data. The
// game looks names up ignoring case and finds the last item of a name, so that
// item's file carries the plain name; an earlier item of the same name gets
// its occurrence number ("Shot~1", "Shot~2"). Files stay unique ignoring case.
std::vector<std::string> ItemFileNames(const std::vector<std::string>& names, const std::vector<bool>& hasData,
                                       const char* ext) {
  // Counting is case-insensitive; an occurrence equal to the total marks the last one. Names
  // "Shot", "shot", "SHOT" get stems "Shot~1", "shot~2" and "SHOT".
  std::map<std::string, int> total;
  for (const std::string& n : names) ++total[Lower(n)];
  std::map<std::string, int> seen;
  std::vector<std::string> stems(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const int occurrence = ++seen[Lower(names[i])];
    const bool found = occurrence == total[Lower(names[i])];
    stems[i] = SafeFileName(names[i]) + (found ? "" : "~" + std::to_string(occurrence));
  }
  // `used` holds lowercased file names; `take` tries the stem, then stem~2, stem~3, and so on
  // until one is free.
  std::set<std::string> used;
  std::vector<std::string> files(names.size(), "-");
  auto take = [&](size_t i) {
    for (int n = 1;; ++n) {
      const std::string file = stems[i] + (n > 1 ? "~" + std::to_string(n) : "") + ext;
      if (used.insert(Lower(file)).second) return files[i] = file;
    }
  };
  // Plain names first, so a numbered or odd name can never take one of them.
  for (size_t i = 0; i < names.size(); ++i)
    if (hasData[i] && stems[i] == SafeFileName(names[i])) take(i);
  // Numbered stems come second, so one that clashes with a plain name gets a further "~n" suffix
  // instead.
  for (size_t i = 0; i < names.size(); ++i)
    if (hasData[i] && files[i] == "-") take(i);
  return files;
}

// Collects each item's Name and data flag in archive order for the name-based overload.
template <class Item, class HasData>
std::vector<std::string> ItemFileNames(const std::vector<Item>& items, HasData hasData, const char* ext) {
  std::vector<std::string> names;
  std::vector<bool> data;
  for (const Item& item : items) {
    names.push_back(item.Name);
    data.push_back(hasData(item));
  }
  return ItemFileNames(names, data, ext);
}

}  // namespace

int List(const std::filesystem::path& archive) {
  const std::vector<uint8_t> bytes = ReadArchiveFile(archive);
  if (IsSoundArchive(bytes)) {
    for (const TArchiveWave& w : ReadWaveArchive(bytes, archive.string())) {
      std::printf("%-24s", EscapeForMessage(w.Name).c_str());
      if (w.Riff.empty()) {
        std::printf("  no data");
      } else {
        // A malformed RIFF stops the listing with an error naming the archive and the item.
        const TWave wave = WithItem(archive, w.Name, [&] { return ParseWave(w.Riff); });
        std::printf("  %s %uch %u Hz %u bit  data %zu bytes", FormatName(wave.Format.FormatTag).c_str(),
                    unsigned(wave.Format.Channels), unsigned(wave.Format.SamplesPerSec),
                    unsigned(wave.Format.BitsPerSample), wave.Data.size());
      }
      // The loop flag and playing count are printed for items with and without data alike.
      std::printf("%s  max %d\n", w.Looped ? "  looped" : "", w.MaxPlayingCount);
    }
    return 0;
  }
  for (const TArchivePicture& p : ReadPictureArchive(bytes, archive.string())) {
    std::printf("%-24s  %4dx%-4d  %-20s  skip %dx%d  %s key %s%s\n", EscapeForMessage(p.Name).c_str(), p.Picture.Width(),
                p.Picture.Height(), PatternText(p).c_str(), p.SkipWidth, p.SkipHeight,
                p.Transparent ? "transparent" : "opaque", Hex(p.TransparentColor).c_str(),
                p.SystemMemory ? "  sysmem" : "");
  }
  return 0;
}

// Writes one file per item with data, in archive order, and one manifest line per item, including
// items without data. The manifest is written last, so an error part-way leaves item files but no
// manifest.
int Extract(const std::filesystem::path& archive, const std::filesystem::path& dir) {
  const std::vector<uint8_t> bytes = ReadArchiveFile(archive);
  std::filesystem::create_directories(dir);
  std::string manifest = "# dxgtool manifest of " + archive.filename().string() + ": one item per line, in order\n";
  if (IsSoundArchive(bytes)) {
    const std::vector<TArchiveWave> waves = ReadWaveArchive(bytes, archive.string());
    const auto files = ItemFileNames(waves, [](const TArchiveWave& w) { return !w.Riff.empty(); }, ".wav");
    for (size_t i = 0; i < waves.size(); ++i) {
      const TArchiveWave& w = waves[i];
      TManifestItem m;
      m.Kind = TManifestItem::TKind::Sound;
      m.Name = w.Name;
      m.Looped = w.Looped;
      m.MaxPlayingCount = w.MaxPlayingCount;
      m.File = files[i];
      // The samples and format the game plays, in a canonical RIFF file.
      if (!w.Riff.empty())
        SaveBytes(dir / m.File, WriteWaveFile(WithItem(archive, w.Name, [&] { return ParseWave(w.Riff); })));
      manifest += ManifestLine(m) + "\n";
    }
  } else {
    const std::vector<TArchivePicture> pictures = ReadPictureArchive(bytes, archive.string());
    const auto files =
        ItemFileNames(pictures, [](const TArchivePicture& p) { return p.Picture.Exists(); }, ".png");
    for (size_t i = 0; i < pictures.size(); ++i) {
      const TArchivePicture& p = pictures[i];
      TManifestItem m;
      m.Name = p.Name;
      CopyPatternFields(m, p);
      m.SystemMemory = p.SystemMemory;
      m.Key = p.TransparentColor;
      m.File = files[i];
      if (p.Picture.Exists()) WritePng(dir / m.File, p.Picture);
      manifest += ManifestLine(m) + "\n";
    }
  }
  // Binary mode keeps the "\n" line ends exactly as built.
  std::ofstream(dir / "manifest.txt", std::ios::binary) << manifest;
  return 0;
}

int Pack(const std::filesystem::path& manifestPath, const std::filesystem::path& out) {
  // A manifest is read only up to kMaxManifestBytes.
  const TDataFile manifest = ReadDataFile(manifestPath.string(), kMaxManifestBytes);
  if (!manifest) throw EFOpenError("Cannot open file \"" + manifestPath.string() + "\". " + manifest.Error);
  const std::string text = manifest.Text();
  const std::vector<TManifestItem> items = ParseManifest(text, manifestPath.string());
  const std::filesystem::path base = manifestPath.parent_path();
  if (items.empty()) throw std::runtime_error(manifestPath.string() + ": no items");
  // The first item decides the archive kind, and every other item must match it.
  const auto kind = items[0].Kind;
  std::vector<TPictureItemDesc> pictures;
  std::vector<TWaveItemDesc> sounds;
  for (const TManifestItem& m : items)
    if (m.Kind != kind) throw std::runtime_error(manifestPath.string() + ": pictures and sounds cannot share an archive");
  for (const TManifestItem& m : items) {
    const bool none = m.File == "-";
    if (kind == TManifestItem::TKind::Sound) {
      TWaveItemDesc w{m.Name, {}, m.Looped, m.MaxPlayingCount};
      if (!none) {
        w.Riff = ReadFileBytes(base / m.File);
        try {
          // The parsed result is discarded; a failure is rethrown naming the file on disk rather
          // than the archive.
          ParseWave(w.Riff);  // only playable waves go in
        } catch (const EArchiveError& e) {
          throw EArchiveError(e.Message(), (base / m.File).string(), m.Name);
        }
      }
      sounds.push_back(std::move(w));
    } else {
      TPictureItemDesc p;
      p.Name = m.Name;
      CopyPatternFields(p, m);
      p.SystemMemory = m.SystemMemory;
      p.TransparentColor = m.Key;
      // An item whose file is "-" keeps an empty picture.
      if (!none) p.Picture = ReadPicture(base / m.File, m.Key);
      pictures.push_back(std::move(p));
    }
  }
  // Nothing is written until every item has been read and checked.
  SaveBytes(out, kind == TManifestItem::TKind::Sound ? WriteWaveArchive(sounds) : WritePictureArchive(pictures));
  return 0;
}

}  // namespace selvira::dxgtool
