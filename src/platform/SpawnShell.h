#pragma once
// IShell through xdg-open, started with posix_spawnp and an argument vector
// (the target is never seen by a command shell). Each child is waited for by
// a small detached thread, so none is left as a zombie.
#include <string>

#include "platform/Platform.h"

namespace selvira {

class SpawnShell final : public IShell {
 public:
  explicit SpawnShell(std::string opener = "xdg-open") : Opener_(std::move(opener)) {}
  // Starts the opener; false when it could not be started. A target that
  // could be taken for an option (leading "-") is refused.
  bool Open(const std::string& target) override;
  // True for an existing regular file.
  bool FileExists(const std::string& path) override;

 private:
  std::string Opener_;
};

}  // namespace selvira
