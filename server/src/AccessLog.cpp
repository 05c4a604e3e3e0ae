#include "AccessLog.h"

#include <ctime>

namespace scores {

std::string LogSafe(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    const auto u = uint8_t(c);
    if (u < 0x20 || u == 0x7f || c == '"' || c == '\\') {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void TAccessLog::Write(const std::string& host, const std::string& requestLine, int status, size_t bytes) {
  if (!out_) return;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char when[40];
  std::strftime(when, sizeof when, "[%d/%b/%Y:%H:%M:%S +0000]", &tm);
  std::string line = host + " - - " + when + " \"" + LogSafe(requestLine) + "\" " + std::to_string(status) + ' ' +
                     (bytes ? std::to_string(bytes) : "-") + '\n';
  std::lock_guard lock(mutex_);
  buffer_ += line;
  if (buffer_.size() >= 16384) {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    std::fflush(out_);
    buffer_.clear();
  }
}

void TAccessLog::Flush() {
  if (!out_) return;
  std::lock_guard lock(mutex_);
  if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  std::fflush(out_);
  buffer_.clear();
}

}  // namespace scores
