#pragma once
// The options and the high-score table, and their two text files. Owned by
// the main form as TMForm::Saved.
//
// Both files are Windows-1251 text, one value per line, lines ended by CR LF:
//   Data/Save/options  FullScreen, MusicOn, SoundOn ("1"/"0"), OptionsText,
//                      the checksum of the shown high-score entries
//   Data/Save/hs       ten pairs of lines: name, score
// The checksum ties the two files together: a table that does not belong to
// the options file (edited by hand, copied, or the options file missing) is
// replaced by the default table at start-up.
//
// Reading is forgiving: a missing, unreadable, malformed or truncated file,
// or something other than a regular file in its place, is treated as absent,
// so the defaults apply and nothing is thrown. Names and the options text
// longer than the game lets anyone type are cut to that length once the
// checksum has been checked on them as stored. The pair is written through a
// journal (SavePair.h), so a failed or interrupted save leaves either the old
// pair or the new one, never half of each.
#include <array>
#include <cstdint>
#include <string>

#include "persist/SavePair.h"

namespace selvira {

struct THighScoreEntry {
  std::string Name;   // Windows-1251, at most 12 characters when typed
  int32_t Score = 0;  // points
  friend bool operator==(const THighScoreEntry&, const THighScoreEntry&) = default;
};

// Paths relative to the working directory.
inline constexpr const char* kSaveDir = "Data/Save";
inline constexpr const char* kOptionsPath = "Data/Save/options";
inline constexpr const char* kHighScorePath = "Data/Save/hs";

// The longest name or options text the game's entry produces.
inline constexpr size_t kEnteredTextMaxLength = 12;

// (a + b) mod 224 + 32: one step of the checksum, result 32..255.
uint8_t FoldChar(uint8_t a, uint8_t b);

// True when the path names a regular save-sized file that can be opened for reading.
bool FileExistsProbe(const std::string& path);

struct TSavedState {
  // Entries 0..9 are the shown list (sorted by score, highest first);
  // entry 10 is the insertion slot, never shown and never saved.
  static constexpr int kShown = 10;
  static constexpr int kInsertSlot = 10;

  bool FullScreen = false;
  bool MusicOn = true;
  bool SoundOn = true;
  std::string OptionsText = "_______";  // the options screen's free text, sent online
  std::string StoredChecksum;           // as read from the options file
  std::array<THighScoreEntry, 11> HighScores;

  TSavedState() { DefaultHighScores(); }

  // FullScreen, MusicOn, SoundOn and OptionsText to their defaults
  // (StoredChecksum is left alone).
  void DefaultOptions();
  // Ten entries "Rida" with 3000, 2700, ..., 300; the insertion slot is left alone.
  void DefaultHighScores();

  // The checksum of the shown entries: as long as the longest name; every name
  // byte and every score digit within that length folded in, entry by entry.
  std::string ComputeChecksum() const;
  bool ChecksumMatches() const { return StoredChecksum == ComputeChecksum(); }

  // The score beats at least one shown entry (ties do not qualify).
  bool ScoreQualifies(int32_t score) const;
  // Stable descending bubble sort of all eleven entries: a tie ranks below
  // the entry already there, and the lowest ends in the insertion slot.
  void SortHighScores();
  // Puts a finished game's result into the insertion slot and sorts.
  void InsertResult(const std::string& name, int32_t score);

  // Read a file; a missing or bad file gives the defaults. They return true
  // when the file was read.
  bool LoadOptions(const std::string& path = kOptionsPath, IFileOps& files = RealFiles());
  bool LoadHighScores(const std::string& path = kHighScorePath, IFileOps& files = RealFiles());
  // Start-up order: an interrupted save is rolled forward or back, then
  // table, options, the default table when the stored checksum does not
  // match, and over-long texts cut. Returns a note for stderr when an
  // interrupted save could not be tidied up (usually empty).
  std::string LoadAll(const std::string& optionsPath = kOptionsPath,
                      const std::string& highScorePath = kHighScorePath, IFileOps& files = RealFiles());

  // Write a file atomically, creating its folder when missing. They return
  // false (and leave any old file untouched) when the file could not be written.
  bool SaveOptions(const std::string& path = kOptionsPath) const;
  bool SaveHighScores(const std::string& path = kHighScorePath) const;
  // Both files as one save through the journal (SavePair.h); the result
  // names the file and the reason when it failed.
  TSaveResult SaveAll(const std::string& optionsPath = kOptionsPath,
                      const std::string& highScorePath = kHighScorePath, IFileOps& files = RealFiles()) const;

  // The file images, exactly as written.
  std::string OptionsFileText() const;
  std::string HighScoreFileText() const;
};

// Writes a file by way of a temporary file in the same folder, flushed to disk
// and renamed over the target. Creates the folder when missing.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace selvira
