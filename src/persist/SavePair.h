#pragma once
// The options file and the high-score table are one save: the table is only
// believed when the options file's checksum matches it, so the two must never
// be seen half-replaced. They are written through a journal:
//
//   1. both new images are written beside their targets as "<file>.new" and
//      flushed to disk;
//   2. the journal "<options>.journal" is written as "<options>.journal.tmp",
//      flushed and renamed into place, and the folder is flushed. It names
//      both new files with their sizes and ends with "end". From this rename
//      on the new pair is the save (the commit point);
//   3. each "<file>.new" is renamed over its target, the folder is flushed;
//   4. the journal is removed.
//
// Whatever fails or is killed before the journal's rename leaves the old pair
// untouched (the ".new" files are removed again, now or at the next start).
// After it, the next start finds a complete journal and rolls forward: every
// ".new" file still there is renamed over its target. A journal that is not
// complete, or whose files do not have the sizes it names, is rolled back:
// the ".new" files and the journal are removed. Should the roll-forward
// itself fail (a read-only folder), the pair is read from where the journal
// says it is, so the game still shows the saved table.
//
// Every step goes through IFileOps, so tests can fail or cut off any one of them.
#include <cstdint>
#include <string>
#include <vector>

namespace selvira {

// The file operations of a save. Each returns "" on success or the reason.
class IFileOps {
 public:
  virtual ~IFileOps() = default;
  virtual std::string MakeFolder(const std::string& dir) = 0;
  // Creates or truncates `path`, writes all bytes and flushes them to disk.
  virtual std::string WriteSynced(const std::string& path, const std::string& bytes) = 0;
  virtual std::string Rename(const std::string& from, const std::string& to) = 0;
  virtual std::string Remove(const std::string& path) = 0;  // a missing file is no error
  virtual std::string SyncFolder(const std::string& dir) = 0;
  // A regular file of at most maxBytes; `missing` tells a missing file from an unreadable one.
  virtual std::string Read(const std::string& path, uint64_t maxBytes, std::string& bytes, bool& missing) = 0;
};

// The real files (POSIX).
IFileOps& RealFiles();

struct TSaveFile {
  std::string Path;   // the target, e.g. "Data/Save/hs"
  std::string Bytes;  // its new image
};

struct TSaveResult {
  bool Ok = true;
  std::string File;    // the file a failed step was about
  std::string Reason;  // e.g. "No space left on device"
  explicit operator bool() const { return Ok; }
  // One line for stderr: "Data/Save/hs.new: No space left on device".
  std::string Message() const;
};

// Where each file of the pair is to be read from after RecoverSavePair.
struct TSaveRecovery {
  std::vector<std::string> ReadPaths;  // one per target, in the order given
  std::string Note;                    // what could not be tidied, for stderr; usually empty
};

// Writes the pair as described above. The journal lives beside the first file.
TSaveResult SaveFilePair(IFileOps& files, const std::vector<TSaveFile>& pair);

// The start-up step: rolls an interrupted save forward or back.
TSaveRecovery RecoverSavePair(IFileOps& files, const std::vector<std::string>& targets);

// The names the mechanism uses beside a target.
std::string NewPathFor(const std::string& target);
std::string JournalPathFor(const std::string& firstTarget);

}  // namespace selvira
