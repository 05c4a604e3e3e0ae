/*
 * Opens and checks data files, then reads them by position. TDataFileReader opens without blocking
 * and refuses anything but a regular file within the size limit; only then does it clear
 * O_NONBLOCK. ReadDataFile and CheckDataFile wrap the reader and copy its Error and Missing when
 * it is not Ok. EscapeForMessage turns bytes from a file into printable text, keeping valid UTF-8
 * from U+00A0 as checked by Utf8Length.
 */
#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace selvira {

namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string TooLarge(uint64_t size, uint64_t maxBytes) {
  return "too large (" + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) + " are read)";
}

// Length of the valid UTF-8 sequence at s[i] (code points from U+00A0, so C1
// controls are not let through), or 0.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t c = b(0);
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(k) & 0xC0) != 0x80) return 0;
  // 0x7F >> n keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for n = 2, 3, 4.
  uint32_t cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (b(k) & 0x3F);
  const uint32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
  // Example: C2 85 decodes to U+0085, below least[2] = 0xA0, so this C1 control is refused.
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

TDataFileReader::TDataFileReader(const std::string& path, uint64_t maxBytes) {
  // An empty path is reported as a missing file, as if open had failed with ENOENT.
  if (path.empty()) {
    Error_ = Reason(ENOENT);
    Missing_ = true;
    return;
  }
  // Retries an open that a signal interrupted.
  do Fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (Fd_ < 0 && errno == EINTR);
  if (Fd_ < 0) {
    // Other errors, such as denied permission, leave Missing_ false, so callers can tell absence
    // from failure.
    Missing_ = errno == ENOENT || errno == ENOTDIR;  // no such file, or no such folder
    Error_ = Reason(errno);
    return;
  }
  struct stat st {};
  if (::fstat(Fd_, &st) != 0) {
    Error_ = Reason(errno);
  } else if (S_ISDIR(st.st_mode)) {
    Error_ = "a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    Error_ = "not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    Error_ = TooLarge(static_cast<uint64_t>(st.st_size), maxBytes);
  } else {
    // Size_ is set only here, so it stays 0 whenever Error_ is set.
    Size_ = static_cast<uint64_t>(st.st_size);
    // Regular files never block; reads go on normally without the flag.
    ::fcntl(Fd_, F_SETFL, ::fcntl(Fd_, F_GETFL) & ~O_NONBLOCK);
  }
}

TDataFileReader::~TDataFileReader() {
  if (Fd_ >= 0) ::close(Fd_);
}

bool TDataFileReader::ReadAt(uint64_t offset, uint8_t* out, size_t count) {
  if (!Ok()) return false;
  size_t done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked; the loop continues from offset + done without
    // moving the file position.
    const ssize_t n = ::pread(Fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Error_ = Reason(errno);
      return false;
    }
    // Zero before count bytes means the file ended early, for example after being truncated after
    // fstat.
    if (n == 0) {
      Error_ = "shorter than expected (changed while being read?)";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

TDataFile ReadDataFile(const std::string& path, uint64_t maxBytes) {
  TDataFile file;
  TDataFileReader reader(path, maxBytes);
  if (reader.Ok()) {
    file.Bytes.resize(reader.Size());
    // A failure of ReadAt sets the reader's error, which the Ok check below catches.
    reader.ReadAt(0, file.Bytes.data(), file.Bytes.size());
  }
  if (!reader.Ok()) {
    // A failed read returns no partial bytes.
    file.Bytes.clear();
    file.Error = reader.Error();
    file.Missing = reader.Missing();
  }
  return file;
}

bool CheckDataFile(const std::string& path, uint64_t maxBytes, std::string& error) {
  TDataFileReader reader(path, maxBytes);
  // error is empty exactly when the checks pass.
  error = reader.Error();
  return reader.Ok();
}

std::string EscapeForMessage(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (const size_t n = c >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // Example: ESC (0x1B) becomes the four characters \x1B.
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
      ++i;
    }
  }
  return out;
}

}  // namespace selvira
