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
  // The opener (and the browser it starts) gets no descriptor of the game
  // beyond the standard three: no display connection, audio device or socket.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, Opener_.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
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
