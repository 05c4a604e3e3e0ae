#pragma once
// The access log in the common log format, one line per answered request:
//   host - - [13/Dec/2026:06:40:00 +0000] "GET /path HTTP/1.1" 200 27
// Lines are gathered in memory and written to the stream when the buffer
// fills, on Flush() (the server calls it every second) and at the end.
#include <cstdio>
#include <mutex>
#include <string>

namespace scores {

class TAccessLog {
 public:
  explicit TAccessLog(std::FILE* out) : out_(out) {}  // nullptr: no log
  ~TAccessLog() { Flush(); }
  void Write(const std::string& host, const std::string& requestLine, int status, size_t bytes);
  void Flush();

 private:
  std::FILE* out_;
  std::mutex mutex_;
  std::string buffer_;
};

// Quotes and control characters in a request line as \xHH, so a line of the
// log is always one line with one quoted request.
std::string LogSafe(std::string_view text);

}  // namespace scores
