// The real program's answers to its command line and to a missing data
// folder: what it prints, where, and its exit status. None of these opens a
// window, so no display is needed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace selvira {
namespace {

namespace fs = std::filesystem;

class ProgramOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(SELVIRA_GAME_DIR) / "selvira";
    if (!fs::exists(program_)) GTEST_SKIP() << "program not built";
    dir_ = fs::temp_directory_path() / ("selvira-options-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "empty");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Runs `exe args` in the empty folder; stdout and stderr are kept.
  int Run(const fs::path& exe, const std::string& args) {
    const std::string cmd = "cd '" + (dir_ / "empty").string() + "' && '" + exe.string() + "' " + args + " >'" +
                            (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return Slurp(dir_ / "out.txt"); }
  std::string Err() const { return Slurp(dir_ / "err.txt"); }
  fs::path program_, dir_;
};

TEST_F(ProgramOptions, AnswersEachOptionWithItsStatusAndStream) {
  struct TCase {
    const char* Args;
    int Status;
    bool OnStdout;  // else on stderr, with nothing on stdout
    const char* Says;
  };
  for (const TCase& c : {TCase{"--version", 0, true, "selvira "}, TCase{"--help", 0, true, "--save-dir DIR"},
                         TCase{"--bogus", 2, false, "unknown option '--bogus'"},
                         TCase{"--windowed extra", 2, false, "Usage:"},
                         TCase{"--data /nonexistent/sel", 1, false, "/nonexistent/sel"}}) {
    SCOPED_TRACE(c.Args);
    EXPECT_EQ(Run(program_, c.Args), c.Status);
    const std::string said = c.OnStdout ? Out() : Err();
    EXPECT_NE(said.find(c.Says), std::string::npos) << said;
    if (!c.OnStdout) {
      EXPECT_EQ(Out(), "");
    }
  }
}

// A program with no data anywhere near it names every place it looked.
TEST_F(ProgramOptions, NoDataAnywhereNamesEveryPlaceTried) {
  fs::create_directories(dir_ / "opt/bin");
  const fs::path lone = dir_ / "opt/bin/selvira";
  fs::copy_file(program_, lone);
  EXPECT_EQ(Run(lone, ""), 1);
  const std::string said = Err();
  for (const fs::path& place : {dir_ / "empty", dir_ / "opt/bin", dir_ / "opt/share/games/selvira"})
    EXPECT_NE(said.find(place.string()), std::string::npos) << said;
}

}  // namespace
}  // namespace selvira
