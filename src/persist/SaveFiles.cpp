/*
 * Reads and writes the two save files, an options file and a high-score file, which are tied by a
 * checksum of the table stored in the options file. LoadAll asks RecoverSavePair which paths to
 * read, loads the table and then the options with their stored checksum, and resets the table when
 * the checksum does not match. SaveAll hands both texts to SaveFilePair. Both files are text lines
 * ending in CR LF.
 */
#include "persist/SaveFiles.h"

#include "platform/DataFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace selvira {

namespace {

std::optional<std::string> ReadSaveFile(IFileOps& files, const std::string& path) {
  std::string bytes;
  bool missing = false;
  // An empty path, or any error string from Read, counts as no file.
  if (path.empty() || !files.Read(path, kMaxSaveFileBytes, bytes, missing).empty()) return std::nullopt;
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
      // CR LF counts as one line end, so "a\r\nb" gives two lines. "a\n\n" gives "a" and an empty
      // line, which keeps an empty options text in its place.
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
  // from_chars accepts "-" but not "+", so a plus sign is stepped over. " -12 x" gives -12, while
  // "12x" and "+" give nothing.
  if (*first == '+') ++first;
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(first, line.data() + i, v);
  if (ec != std::errc() || ptr != line.data() + i) return std::nullopt;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

const char* Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

// The result is always 32 to 255. 'R' (82) folded into a space (32) gives 114 % 224 + 32 = 146.
uint8_t FoldChar(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b) % 224 + 32); }

bool FileExistsProbe(const std::string& path) {
  std::string error;
  return CheckDataFile(path, kMaxSaveFileBytes, error);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  IFileOps& files = RealFiles();
  const std::string tmp = path + ".tmp";
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!files.MakeFolder(folder).empty()) return false;
  // The content goes to "<path>.tmp" and is renamed over the target, so the target holds either
  // its old bytes or the new ones. On failure the temporary file is removed.
  if (files.WriteSynced(tmp, bytes).empty() && files.Rename(tmp, path).empty()) return true;
  files.Remove(tmp);
  return false;
}

void TSavedState::DefaultOptions() {
  FullScreen = false;
  MusicOn = true;
  SoundOn = true;
  OptionsText = "_______";
}

void TSavedState::DefaultHighScores() {
  // Scores fall by 300, from kShown * 300 at the top to 300 at the bottom.
  for (int i = 0; i < kShown; ++i) HighScores[i] = {"Rida", (kShown - i) * 300};
}

std::string TSavedState::ComputeChecksum() const {
  size_t len = 0;
  for (int i = 0; i < kShown; ++i) len = std::max(len, HighScores[i].Name.size());
  // Folding starts from spaces as wide as the longest name. Each name folds in position by
  // position, then its score digits fold into the first positions, so both the entries and their
  // order change the result.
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
  // The entry in kInsertSlot is overwritten before sorting, so that entry leaves the table.
  HighScores[kInsertSlot] = {name, score};
  SortHighScores();
}

bool TSavedState::LoadOptions(const std::string& path, IFileOps& files) {
  std::optional<std::string> text = ReadSaveFile(files, path);
  if (text) {
    std::vector<std::string> lines = SplitLines(*text);
    if (lines.size() >= 5) {
      std::optional<int32_t> full = ParseIntLine(lines[0]);
      std::optional<int32_t> music = ParseIntLine(lines[1]);
      std::optional<int32_t> sound = ParseIntLine(lines[2]);
      if (full && music && sound) {
        // Any nonzero number counts as on, so "2" turns music on just as "1" does.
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

bool TSavedState::LoadHighScores(const std::string& path, IFileOps& files) {
  std::optional<std::string> text = ReadSaveFile(files, path);
  if (text) {
    std::vector<std::string> lines = SplitLines(*text);
    if (lines.size() >= 2 * kShown) {
      std::array<THighScoreEntry, kShown> read;
      bool ok = true;
      // All kShown pairs must parse before the table is replaced. A bad score line anywhere keeps
      // nothing from the file and resets to defaults.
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

std::string TSavedState::LoadAll(const std::string& optionsPath, const std::string& highScorePath, IFileOps& files) {
  const TSaveRecovery where = RecoverSavePair(files, {optionsPath, highScorePath});
  // The table loads before the options, and the checksum is compared only after both, because the
  // stored checksum comes from the options file.
  LoadHighScores(where.ReadPaths[1], files);
  LoadOptions(where.ReadPaths[0], files);
  if (!ChecksumMatches()) DefaultHighScores();
  // Longer texts can only come from editing by hand; cut, they fit the
  // screens they are drawn on. The next save writes the checksum of the cut table.
  for (THighScoreEntry& e : HighScores)
    if (e.Name.size() > kEnteredTextMaxLength) e.Name.resize(kEnteredTextMaxLength);
  if (OptionsText.size() > kEnteredTextMaxLength) OptionsText.resize(kEnteredTextMaxLength);
  return where.Note;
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
  // The checksum is computed from the current table, so the pair SaveAll writes agrees.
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

TSaveResult TSavedState::SaveAll(const std::string& optionsPath, const std::string& highScorePath,
                                 IFileOps& files) const {
  // Both texts are built from this one state before either file is written.
  return SaveFilePair(files, {{optionsPath, OptionsFileText()}, {highScorePath, HighScoreFileText()}});
}

}  // namespace selvira
