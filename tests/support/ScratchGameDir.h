#pragma once
// The built game folder's data under a scratch working directory: Data/Res and
// Data/Music linked from the game folder, no saves (so the default table), and
// whatever the program writes kept out of the build tree. The old working
// directory comes back and the scratch folder goes when the object does.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace selvira {

class TScratchGameDir {
 public:
  // The folder is "<temp>/<prefix>-<pid>"; gameDir holds Data/Res and Data/Music.
  TScratchGameDir(const std::string& prefix, const std::filesystem::path& gameDir) {
    namespace fs = std::filesystem;
    Old_ = fs::current_path();
    Dir_ = fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
    fs::remove_all(Dir_);
    fs::create_directories(Dir_ / "Data");
    for (const char* sub : {"Res", "Music"})
      fs::create_directory_symlink(gameDir / "Data" / sub, Dir_ / "Data" / sub);
    fs::current_path(Dir_);
  }
  ~TScratchGameDir() {
    std::error_code ec;
    std::filesystem::current_path(Old_, ec);
    std::filesystem::remove_all(Dir_, ec);
  }
  TScratchGameDir(const TScratchGameDir&) = delete;
  TScratchGameDir& operator=(const TScratchGameDir&) = delete;

 private:
  std::filesystem::path Old_, Dir_;
};

}  // namespace selvira
