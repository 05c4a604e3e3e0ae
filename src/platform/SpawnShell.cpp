#include "platform/SpawnShell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace selvira {

bool SpawnShell::Open(const std::string& target) {
  if (target.empty() || target.front() == '-') return false;
  std::vector<char*> argv = {const_cast<char*>(Opener_.c_str()), const_cast<char*>(target.c_str()),
                             nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, Opener_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Reap the child whenever it ends; the game never waits for it.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool SpawnShell::FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace selvira
