#include "persist/SavePair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/DataFile.h"

namespace selvira {

namespace {

constexpr const char* kJournalHeader = "selvira save journal";
constexpr const char* kJournalEnd = "end";

std::string Errno() { return std::strerror(errno); }

class TPosixFiles final : public IFileOps {
 public:
  std::string MakeFolder(const std::string& dir) override {
    if (dir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (std::filesystem::is_directory(dir, ec)) return {};
    return ec ? ec.message() : std::string("not a folder");
  }

  std::string WriteSynced(const std::string& path, const std::string& bytes) override {
    // A fresh file: whatever stood at the name (even a pipe) is replaced, never opened.
    if (std::string e = Remove(path); !e.empty()) return e;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Errno();
    size_t done = 0;
    std::string error;
    while (done < bytes.size() && error.empty()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error = n < 0 ? Errno() : "nothing written";
      else done += static_cast<size_t>(n);
    }
    if (error.empty() && ::fsync(fd) != 0) error = Errno();
    if (::close(fd) != 0 && error.empty()) error = Errno();
    return error;
  }

  std::string Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::string() : Errno();
  }

  std::string Remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? std::string() : Errno();
  }

  std::string SyncFolder(const std::string& dir) override {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Errno();
    std::string error = ::fsync(fd) == 0 ? std::string() : Errno();
    ::close(fd);
    return error;
  }

  std::string Read(const std::string& path, uint64_t maxBytes, std::string& bytes, bool& missing) override {
    const TDataFile file = ReadDataFile(path, maxBytes);
    bytes = file.Text();
    missing = file.Missing;
    return file.Error;
  }
};

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string JournalText(const std::vector<TSaveFile>& pair) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const TSaveFile& f : pair) text += std::to_string(f.Bytes.size()) + " " + f.Path + "\n";
  return text + kJournalEnd + "\n";
}

// The sizes a complete journal names for exactly these targets; empty when
// the journal is incomplete or about other files.
std::vector<uint64_t> JournalSizes(const std::string& text, const std::vector<std::string>& targets) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) return {};  // a cut last line: not complete
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  if (lines.size() != targets.size() + 2 || lines.front() != kJournalHeader || lines.back() != kJournalEnd) return {};
  std::vector<uint64_t> sizes;
  for (size_t i = 0; i < targets.size(); ++i) {
    const std::string& line = lines[i + 1];
    uint64_t size = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), size);
    if (ec != std::errc() || end == line.data() + line.size() || *end != ' ' ||
        std::string(end + 1, line.data() + line.size()) != targets[i])
      return {};
    sizes.push_back(size);
  }
  return sizes;
}

void RemoveNewFiles(IFileOps& files, const std::vector<std::string>& targets) {
  for (const std::string& t : targets) files.Remove(NewPathFor(t));
}

TSaveResult Failed(std::string file, std::string reason) {
  TSaveResult r;
  r.Ok = false;
  r.File = std::move(file);
  r.Reason = std::move(reason);
  return r;
}

// Removes what a save that did not reach its commit point left behind.
TSaveResult Abandon(IFileOps& files, const std::vector<std::string>& targets, TSaveResult why) {
  const std::string journal = JournalPathFor(targets.front());
  files.Remove(journal + ".tmp");
  // Without the journal the ".new" files mean nothing; should its removal
  // fail, removing them still makes the journal describe an applied save.
  files.Remove(journal);
  RemoveNewFiles(files, targets);
  return why;
}

}  // namespace

IFileOps& RealFiles() {
  static TPosixFiles files;
  return files;
}

std::string NewPathFor(const std::string& target) { return target + ".new"; }
std::string JournalPathFor(const std::string& firstTarget) { return firstTarget + ".journal"; }

std::string TSaveResult::Message() const {
  if (Ok) return {};
  return File + ": " + Reason;
}

TSaveRecovery RecoverSavePair(IFileOps& files, const std::vector<std::string>& targets) {
  TSaveRecovery rec;
  rec.ReadPaths = targets;
  if (targets.empty()) return rec;
  const std::string journal = JournalPathFor(targets.front());
  const auto rollBack = [&] {
    // No save was committed: the targets hold the pair; leftovers go.
    files.Remove(journal + ".tmp");
    RemoveNewFiles(files, targets);
    files.Remove(journal);
    return rec;
  };
  const auto leaveAlone = [&](const std::string& file, const std::string& reason) {
    // Cannot tell: nothing is touched, a later start decides.
    rec.Note = file + ": " + reason + "; the last save is left as it is";
    return rec;
  };
  std::string text;
  bool missing = false;
  if (std::string e = files.Read(journal, kMaxConfigFileBytes, text, missing); !e.empty())
    return missing ? rollBack() : leaveAlone(journal, e);
  const std::vector<uint64_t> sizes = JournalSizes(text, targets);
  if (sizes.empty()) return rollBack();
  // Which new files are still waiting; each must have the size the journal names.
  std::vector<bool> waiting(targets.size(), false);
  for (size_t i = 0; i < targets.size(); ++i) {
    std::string bytes;
    bool gone = false;
    const std::string newPath = NewPathFor(targets[i]);
    if (std::string e = files.Read(newPath, kMaxSaveFileBytes, bytes, gone); !e.empty() && !gone)
      return leaveAlone(newPath, e);
    if (!gone && bytes.size() != sizes[i]) return rollBack();
    waiting[i] = !gone;
  }
  bool allMoved = true;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!waiting[i]) continue;
    if (std::string e = files.Rename(NewPathFor(targets[i]), targets[i]); !e.empty()) {
      rec.ReadPaths[i] = NewPathFor(targets[i]);
      rec.Note += (rec.Note.empty() ? "" : "; ") + targets[i] + ": the last save cannot be completed (" + e +
                  "); it is read from " + rec.ReadPaths[i] + " until then";
      allMoved = false;
    }
  }
  if (allMoved) {
    files.SyncFolder(FolderOf(targets.front()));
    files.Remove(journal);
  }
  return rec;
}

TSaveResult SaveFilePair(IFileOps& files, const std::vector<TSaveFile>& pair) {
  std::vector<std::string> targets;
  for (const TSaveFile& f : pair) targets.push_back(f.Path);
  if (targets.empty()) return {};
  const std::string journal = JournalPathFor(targets.front());
  const std::string folder = FolderOf(targets.front());
  for (const std::string& t : targets)
    if (std::string e = files.MakeFolder(FolderOf(t)); !e.empty()) return Failed(FolderOf(t), e);
  // An earlier save that could not be completed is finished first; then its
  // journal goes, so the new ".new" files can never be taken for its files.
  if (const TSaveRecovery rec = RecoverSavePair(files, targets); !rec.Note.empty())
    return Failed(journal, "an earlier save is still to be completed; " + rec.Note);
  if (std::string e = files.Remove(journal); !e.empty()) return Failed(journal, e);

  for (const TSaveFile& f : pair)
    if (std::string e = files.WriteSynced(NewPathFor(f.Path), f.Bytes); !e.empty())
      return Abandon(files, targets, Failed(NewPathFor(f.Path), e));
  if (std::string e = files.WriteSynced(journal + ".tmp", JournalText(pair)); !e.empty())
    return Abandon(files, targets, Failed(journal + ".tmp", e));
  if (std::string e = files.Rename(journal + ".tmp", journal); !e.empty())
    return Abandon(files, targets, Failed(journal, e));
  if (std::string e = files.SyncFolder(folder); !e.empty())
    return Abandon(files, targets, Failed(folder.empty() ? "." : folder, e));

  // Committed: from here on a failure leaves the journal for the next start.
  for (const std::string& t : targets)
    if (std::string e = files.Rename(NewPathFor(t), t); !e.empty())
      return Failed(t, e + "; the next start completes the save from " + journal);
  if (std::string e = files.SyncFolder(folder); !e.empty()) return Failed(folder.empty() ? "." : folder, e);
  files.Remove(journal);  // a journal left here only names files already in place
  return {};
}

}  // namespace selvira
