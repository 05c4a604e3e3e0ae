#pragma once
// Reader of the picture (.dxg) and sound (.dxw) archives: a resource header,
// then a "TPF0" object stream whose root holds the list as the collection
// property `List`. The reader never trusts a length: a damaged archive raises
// one of the errors below instead of reading past its data.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Surface.h"

namespace selvira {

// Every archive, bitmap and wave failure. what() is the framework's own message
// (Message()), followed by the file and the item when they are known:
//   DIB is invalid (file "Data/Res/Res2.dxg", item "Player")
class EArchiveError : public std::runtime_error {
 public:
  EArchiveError(std::string message, std::string file = {}, std::string item = {});
  const std::string& Message() const { return Message_; }  // e.g. "Invalid stream format"
  const std::string& File() const { return File_; }
  const std::string& Item() const { return Item_; }
  // The same error with the file / item filled in where still empty.
  EArchiveError WithContext(const std::string& file, const std::string& item) const;

 private:
  std::string Message_, File_, Item_;
};

// "Cannot open file "%s". %s"
class EFOpenError : public EArchiveError { public: using EArchiveError::EArchiveError; };
// "Invalid stream format", "Property %s does not exist", a value of the wrong type
class EReadError : public EArchiveError { public: using EArchiveError::EArchiveError; };
// "DIB is invalid"
class EInvalidGraphic : public EArchiveError { public: using EArchiveError::EArchiveError; };
// "Wave is invalid"
class EWaveError : public EArchiveError { public: using EArchiveError::EArchiveError; };

// Lookup failures of the lists: "Image '%s' not found", "Wave '%s' not found".
class EPictureCollectionError : public std::runtime_error { public: using std::runtime_error::runtime_error; };
class EWaveCollectionError : public std::runtime_error { public: using std::runtime_error::runtime_error; };

// One picture item as stored; unset properties keep these defaults.
struct TArchivePicture {
  std::string Name;
  int32_t PatternHeight = 0, PatternWidth = 0;  // 0: the whole picture
  int32_t SkipHeight = 0, SkipWidth = 0;
  bool SystemMemory = false;
  bool Transparent = true;
  uint32_t TransparentColor = 0;  // 0x00RRGGBB, the surface's pixel format
  TSurface Picture;               // decoded; empty when the item has no data
};

// One sound item as stored.
struct TArchiveWave {
  std::string Name;
  std::vector<uint8_t> Riff;  // the whole RIFF WAVE image (parse with ParseWave, Wave.h)
  bool Looped = false;
  int32_t MaxPlayingCount = 0;  // 0: no limit
};

// Reads a whole regular file (bounded, never blocking: DataFile.h); raises
// EFOpenError "Cannot open file "%s". %s" naming the reason.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
// Reads an archive file: its resource header first, then exactly the stream
// the header declares, so a file shorter than declared is refused (EReadError,
// file named) before anything of the declared size is allocated.
std::vector<uint8_t> ReadArchiveFile(const std::filesystem::path& path);

// Parse archive bytes. `fileName` only names the source in error messages.
std::vector<TArchivePicture> ReadPictureArchive(std::span<const uint8_t> bytes, const std::string& fileName = {});
std::vector<TArchiveWave> ReadWaveArchive(std::span<const uint8_t> bytes, const std::string& fileName = {});

// The root's class name ("TPictureCollectionComponent", "TWaveCollectionComponent");
// raises EReadError when the header or signature is wrong.
std::string ArchiveClassName(std::span<const uint8_t> bytes);

// Open and parse an archive file (items in file order).
std::vector<TArchivePicture> LoadPictureArchive(const std::filesystem::path& path);
std::vector<TArchiveWave> LoadWaveArchive(const std::filesystem::path& path);

// Colour identifier of a form file ("clBlack", "clFuchsia", "clBtnFace", ...) as
// 0x00RRGGBB; false when the name is not a colour (compared ignoring case).
bool ColorFromIdent(const std::string& ident, uint32_t& rgb);

}  // namespace selvira
