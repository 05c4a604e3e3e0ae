// The real program in a real X display: it opens its 800 x 600 window, keeps
// well under one core while showing the menu, and on SIGTERM saves and exits
// with status 0. Needs DISPLAY (CI starts a virtual X server) and xdotool;
// skipped without them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// User plus system CPU time of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool";
    game_ = fs::path(SELVIRA_GAME_DIR);
    if (!fs::exists(game_ / "selvira") || !fs::exists(game_ / "Data/Res/Res1.dxg"))
      GTEST_SKIP() << "game folder not built";
    // A scratch folder that shares the data but keeps its own saves.
    dir_ = fs::temp_directory_path() / ("selvira-window-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Data");
    for (const char* sub : {"Data/Res", "Data/Music"})
      if (fs::exists(game_ / sub)) fs::create_directory_symlink(game_ / sub, dir_ / sub);
    if (fs::exists(game_ / "fonts.conf")) fs::create_symlink(game_ / "fonts.conf", dir_ / "fonts.conf");
    if (fs::exists(game_ / "Data/online.conf")) fs::copy_file(game_ / "Data/online.conf", dir_ / "Data/online.conf");
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  void Start() {
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(126);
      const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      const std::string exe = (game_ / "selvira").string();
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // Waits for the process to end; its exit status, or -1 after the time-out.
  int WaitExit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  std::string FindWindow(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      std::string id = Shell("xdotool search --pid " + std::to_string(pid_) + " --name '^Selvira$' 2>/dev/null");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      if (WaitExit(std::chrono::milliseconds(100)) != -1) return {};
    }
    return {};
  }

  fs::path game_, dir_;
  pid_t pid_ = -1;
};

TEST_F(GameWindow, OpensPacesFramesAndExitsCleanlyOnSigterm) {
  Start();
  const std::string window = FindWindow(std::chrono::seconds(15));
  ASSERT_FALSE(window.empty()) << "no window; the program said: " << Slurp(dir_ / "stderr.txt");
  EXPECT_NE(Shell("xdotool getwindowgeometry " + window).find("Geometry: 800x600"), std::string::npos);

  // Let start-up settle, then measure two seconds of the menu running.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const long before = CpuTicks(pid_);
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long after = CpuTicks(pid_);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double share = double(after - before) / double(sysconf(_SC_CLK_TCK)) / seconds;
  EXPECT_LT(share, 0.5) << "the frame loop uses " << share * 100 << " % of a core";

  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(WaitExit(std::chrono::seconds(10)), 0) << Slurp(dir_ / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir_ / "Data/Save/options"));
  EXPECT_TRUE(fs::exists(dir_ / "Data/Save/hs"));
}

TEST_F(GameWindow, MissingDataStopsTheStartWithTheFileNamed) {
  // The working directory is still the game folder (it holds Data/Res), but
  // the first archive is missing from it.
  fs::remove(dir_ / "Data/Res");
  fs::create_directory(dir_ / "Data/Res");
  for (const char* name : {"Res2.dxg", "Sounds.dxw"})
    fs::create_symlink(game_ / "Data/Res" / name, dir_ / "Data/Res" / name);
  Start();
  EXPECT_EQ(WaitExit(std::chrono::seconds(15)), 1);
  const std::string said = Slurp(dir_ / "stderr.txt");
  EXPECT_NE(said.find("Data/Res/Res1.dxg"), std::string::npos) << said;
}

// Without a display the program neither runs unseen on SDL's off-screen
// driver nor waits: it ends at once with status 1 and says why. Needs no X server.
TEST(NoDisplay, TheProgramEndsAtOnceSayingSo) {
  const fs::path game = SELVIRA_GAME_DIR;
  if (!fs::exists(game / "selvira") || !fs::exists(game / "Data/Res/Res1.dxg")) GTEST_SKIP() << "game folder not built";
  for (const char* display : {"", ":4711"}) {
    SCOPED_TRACE(std::string("DISPLAY=") + display);
    const auto start = std::chrono::steady_clock::now();
    const std::string out = Shell("cd '" + game.string() + "' && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY='" +
                                  display + "' SDL_AUDIODRIVER=dummy timeout 20 ./selvira 2>&1; echo \"status $?\"");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(out.find("selvira: no display"), std::string::npos) << out;
    EXPECT_NE(out.find("status 1\n"), std::string::npos) << out;
  }
}

}  // namespace
