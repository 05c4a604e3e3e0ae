#include "persist/SaveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace selvira {

namespace {

// Save files are tiny; anything much larger is not ours.
constexpr size_t kMaxSaveFileBytes = 64 * 1024;

std::optional<std::string> ReadSmallFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || bytes.size() + static_cast<size_t>(n) > kMaxSaveFileBytes) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// Lines end with CR LF, LF or a lone CR; a last line without an end counts
// when it is not empty.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

// A number line: blanks, an optional sign and decimal digits that fit in
// int32, then either the end or a blank after which the rest is skipped.
std::optional<int32_t> ParseIntLine(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  size_t start = i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  size_t digits = i;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == digits) return std::nullopt;
  if (i < line.size() && line[i] != ' ' && line[i] != '\t') return std::nullopt;
  const char* first = line.data() + start;
  if (*first == '+') ++first;
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(first, line.data() + i, v);
  if (ec != std::errc() || ptr != line.data() + i) return std::nullopt;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

const char* Flag(bool b) { return b ? "1" : "0"; }

bool WriteAllAndSync(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  return ok;
}

std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

bool EnsureParentDir(const std::string& path) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;
  std::filesystem::create_directories(parent, ec);
  return std::filesystem::is_directory(parent, ec);
}

// Writes the temporary file beside the target; removes it again on failure.
bool Stage(const std::string& path, const std::string& bytes) {
  if (!EnsureParentDir(path)) return false;
  std::string tmp = TempPathFor(path);
  if (WriteAllAndSync(tmp, bytes)) return true;
  ::unlink(tmp.c_str());
  return false;
}

bool Commit(const std::string& path) {
  std::string tmp = TempPathFor(path);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

uint8_t FoldChar(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b) % 224 + 32); }

bool FileExistsProbe(const std::string& path) {
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  return Stage(path, bytes) && Commit(path);
}

void TSavedState::DefaultOptions() {
  FullScreen = false;
  MusicOn = true;
  SoundOn = true;
  OptionsText = "_______";
}

void TSavedState::DefaultHighScores() {
  for (int i = 0; i < kShown; ++i) HighScores[i] = {"Rida", (kShown - i) * 300};
}

std::string TSavedState::ComputeChecksum() const {
  size_t len = 0;
  for (int i = 0; i < kShown; ++i) len = std::max(len, HighScores[i].Name.size());
  std::string s(len, ' ');
  for (int i = 0; i < kShown; ++i) {
    const std::string& name = HighScores[i].Name;
    for (size_t j = 0; j < name.size(); ++j)
      s[j] = static_cast<char>(FoldChar(static_cast<uint8_t>(s[j]), static_cast<uint8_t>(name[j])));
    // Digits beyond the longest name do not contribute.
    std::string digits = std::to_string(HighScores[i].Score);
    for (size_t k = 0; k < digits.size() && k < len; ++k)
      s[k] = static_cast<char>(FoldChar(static_cast<uint8_t>(s[k]), static_cast<uint8_t>(digits[k])));
  }
  return s;
}

bool TSavedState::ScoreQualifies(int32_t score) const {
  for (int i = 0; i < kShown; ++i)
    if (score > HighScores[i].Score) return true;
  return false;
}

void TSavedState::SortHighScores() {
  const int n = static_cast<int>(HighScores.size());
  for (int pass = 1; pass < n; ++pass)
    for (int a = 0; a < n - pass; ++a)
      if (HighScores[a].Score < HighScores[a + 1].Score) std::swap(HighScores[a], HighScores[a + 1]);
}

void TSavedState::InsertResult(const std::string& name, int32_t score) {
  HighScores[kInsertSlot] = {name, score};
  SortHighScores();
}

bool TSavedState::LoadOptions(const std::string& path) {
  std::optional<std::string> text = ReadSmallFile(path);
  if (text) {
    std::vector<std::string> lines = SplitLines(*text);
    if (lines.size() >= 5) {
      std::optional<int32_t> full = ParseIntLine(lines[0]);
      std::optional<int32_t> music = ParseIntLine(lines[1]);
      std::optional<int32_t> sound = ParseIntLine(lines[2]);
      if (full && music && sound) {
        FullScreen = *full != 0;
        MusicOn = *music != 0;
        SoundOn = *sound != 0;
        OptionsText = lines[3];
        StoredChecksum = lines[4];
        return true;
      }
    }
  }
  // Missing or unusable: like no file at all. The stored checksum stays as it
  // was (empty at start-up), so the table is reset too.
  DefaultOptions();
  return false;
}

bool TSavedState::LoadHighScores(const std::string& path) {
  std::optional<std::string> text = ReadSmallFile(path);
  if (text) {
    std::vector<std::string> lines = SplitLines(*text);
    if (lines.size() >= 2 * kShown) {
      std::array<THighScoreEntry, kShown> read;
      bool ok = true;
      for (int i = 0; i < kShown && ok; ++i) {
        std::optional<int32_t> score = ParseIntLine(lines[2 * i + 1]);
        ok = score.has_value();
        if (ok) read[i] = {lines[2 * i], *score};
      }
      if (ok) {
        std::copy(read.begin(), read.end(), HighScores.begin());
        return true;
      }
    }
  }
  DefaultHighScores();
  return false;
}

void TSavedState::LoadAll(const std::string& optionsPath, const std::string& highScorePath) {
  LoadHighScores(highScorePath);
  LoadOptions(optionsPath);
  if (!ChecksumMatches()) DefaultHighScores();
}

std::string TSavedState::OptionsFileText() const {
  std::string out;
  out += Flag(FullScreen);
  out += "\r\n";
  out += Flag(MusicOn);
  out += "\r\n";
  out += Flag(SoundOn);
  out += "\r\n";
  out += OptionsText;
  out += "\r\n";
  out += ComputeChecksum();
  out += "\r\n";
  return out;
}

std::string TSavedState::HighScoreFileText() const {
  std::string out;
  for (int i = 0; i < kShown; ++i) {
    out += HighScores[i].Name;
    out += "\r\n";
    out += std::to_string(HighScores[i].Score);
    out += "\r\n";
  }
  return out;
}

bool TSavedState::SaveOptions(const std::string& path) const {
  return WriteFileAtomically(path, OptionsFileText());
}

bool TSavedState::SaveHighScores(const std::string& path) const {
  return WriteFileAtomically(path, HighScoreFileText());
}

bool TSavedState::SaveAll(const std::string& optionsPath, const std::string& highScorePath) const {
  if (!Stage(highScorePath, HighScoreFileText())) return false;
  if (!Stage(optionsPath, OptionsFileText())) {
    ::unlink(TempPathFor(highScorePath).c_str());
    return false;
  }
  // Both files are on disk in full before either replaces its old copy.
  if (!Commit(highScorePath)) {
    ::unlink(TempPathFor(optionsPath).c_str());
    return false;
  }
  return Commit(optionsPath);
}

}  // namespace selvira
