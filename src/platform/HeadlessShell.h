#pragma once
// IShell for tests: records what would have been opened. FileExists looks at
// the real file system, so tests put files where the game looks.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace selvira {

class HeadlessShell final : public IShell {
 public:
  bool Open(const std::string& target) override {
    Opened.push_back(target);
    return true;
  }
  bool FileExists(const std::string& path) override {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  std::vector<std::string> Opened;
};

}  // namespace selvira
