#pragma once
// The checked way every data file is read: archives, music modules, saves,
// settings and shortcut files.
//
// A data file must be a regular file of bounded size. It is opened with
// O_NONBLOCK, so a named pipe or a device in its place cannot hang the game
// (an open of a FIFO without a writer would block forever, and SIGTERM would
// only restart it), and checked with fstat before a byte is read, so a huge
// file or /dev/zero is refused instead of filling the memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace selvira {

// Limits of the readers. Configuration and shortcut files are a few lines.
inline constexpr uint64_t kMaxConfigFileBytes = 64 * 1024;
// Whatever the game writes into a save file stays far below this.
inline constexpr uint64_t kMaxSaveFileBytes = 64 * 1024;
// Archives and music modules: the largest generated archive is a few MB.
inline constexpr uint64_t kMaxArchiveFileBytes = 256ull * 1024 * 1024;
inline constexpr uint64_t kMaxModuleFileBytes = 64ull * 1024 * 1024;

struct TDataFile {
  std::vector<uint8_t> Bytes;
  std::string Error;     // empty when read; else the reason, e.g. "not a regular file"
  bool Missing = false;  // the file does not exist (ENOENT, ENOTDIR)
  explicit operator bool() const { return Error.empty(); }
  std::string Text() const { return std::string(Bytes.begin(), Bytes.end()); }
};

// Reads a whole regular file of at most maxBytes.
TDataFile ReadDataFile(const std::string& path, uint64_t maxBytes);

// The same checks without reading: the opened file's size, or the reason in `error`.
// For callers that hand the path to a library (the module player).
bool CheckDataFile(const std::string& path, uint64_t maxBytes, std::string& error);

// An open, checked data file, for readers that look at a header before
// deciding how much to read.
class TDataFileReader {
 public:
  TDataFileReader(const std::string& path, uint64_t maxBytes);
  ~TDataFileReader();
  TDataFileReader(const TDataFileReader&) = delete;
  TDataFileReader& operator=(const TDataFileReader&) = delete;

  bool Ok() const { return Error_.empty(); }
  const std::string& Error() const { return Error_; }
  bool Missing() const { return Missing_; }
  uint64_t Size() const { return Size_; }
  // Reads `count` bytes from `offset`; false (with Error()) when the file is shorter or fails.
  bool ReadAt(uint64_t offset, uint8_t* out, size_t count);

 private:
  int Fd_ = -1;
  uint64_t Size_ = 0;
  bool Missing_ = false;
  std::string Error_;
};

// Text for a message: printable ASCII and Windows-1251/UTF-8 letters as they
// are, control bytes (NUL, ESC, ...) as \xNN, so a name read from a file can
// neither cut a message short nor drive the terminal.
std::string EscapeForMessage(std::string_view text);

}  // namespace selvira
