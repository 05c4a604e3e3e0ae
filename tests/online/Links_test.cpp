/*
 * Checks how the game opens links and finds its online host: OpenLink and RunExitActions run
 * against HeadlessShell, which records each target in Opened instead of opening it, and SpawnShell
 * runs against a real script. Each test starts in a fresh working directory from WorkDirTest,
 * whose path is dir_, so relative names such as moregames.url and Data/online.conf land there.
 * Shortcut files are read for a URL in their [InternetShortcut] section, and online.conf is read
 * for a host line, with ReadFirstOnlineConfig taking the first of several files that exists.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "online/Links.h"
#include "online/OnlineConfig.h"
#include "online/Submit.h"
#include "platform/HeadlessShell.h"
#include "platform/SpawnShell.h"
#include "support/WorkDirTest.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

// Runs each test inside a fresh working directory, where the game looks for its files.
class InWorkDir : public WorkDirTest {
 protected:
  InWorkDir() : WorkDirTest("selvira-links") {}
  // Binary mode keeps the \r\n of the shortcut texts byte for byte, and parent folders are made
  // first since the ofstream makes none.
  static void Write(const fs::path& path, const std::string& text) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
};

using Links = InWorkDir;
using OnlineConf = InWorkDir;
using Spawn = InWorkDir;

TEST_F(Links, InternetShortcutFiles) {
  struct Case { const char* what; std::string content; std::string want; };
  const std::vector<Case> cases = {
      {"plain", "[InternetShortcut]\r\nURL=http://example.org/more\r\n", "http://example.org/more"},
      {"other sections and case", "[Default]\r\nURL=http://wrong/\r\n[internetshortcut]\r\nIDList=\r\nurl = https://ex.org/a?b=c \r\n",
       "https://ex.org/a?b=c"},
      {"no section", "URL=http://example.org/\r\n", ""},
      {"not a web address", "[InternetShortcut]\nURL=file:///etc/passwd\n", ""},
      {"looks like an option", "[InternetShortcut]\nURL=--help\n", ""},
      {"blank inside", "[InternetShortcut]\nURL=http://a b/\n", ""},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("moregames.url", c.content);
    // A fresh shell per case keeps Opened from carrying earlier cases' targets.
    HeadlessShell shell;
    OpenLink(shell, "moregames.url");
    EXPECT_EQ(shell.Opened, c.want.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.want});
  }
  fs::remove("moregames.url");
  HeadlessShell shell;
  OpenLink(shell, "moregames.url");
  EXPECT_TRUE(shell.Opened.empty());
}

// An empty host makes WorldPageUrl empty and opening it records nothing, so only the first address
// appears.
TEST_F(Links, WorldPageAndMissingHost) {
  HeadlessShell shell;
  OpenLink(shell, WorldPageUrl("scores.example.org"));
  OpenLink(shell, WorldPageUrl(""));
  EXPECT_EQ(shell.Opened, (std::vector<std::string>{"http://scores.example.org/cgi/version.pl?prg=Orvanta&show&type=0"}));
}

// Three runs as files appear: nothing with neither file, then the program alone, then the
// shortcut's address ahead of the program; the program file's two bytes are never checked, only
// its presence.
TEST_F(Links, ExitActionsOpenOnlyWhatExistsInOrder) {
  {
    HeadlessShell shell;
    RunExitActions(shell);
    EXPECT_TRUE(shell.Opened.empty());
  }
  Write("fscommand/qelmo.exe", "MZ");
  {
    HeadlessShell shell;
    RunExitActions(shell);
    EXPECT_EQ(shell.Opened, (std::vector<std::string>{"fscommand/qelmo.exe"}));
  }
  Write("play.url", "[InternetShortcut]\r\nURL=http://play.example.org/\r\n");
  {
    HeadlessShell shell;
    RunExitActions(shell);
    EXPECT_EQ(shell.Opened, (std::vector<std::string>{"http://play.example.org/", "fscommand/qelmo.exe"}));
  }
}

// The expected host keeps its port and ignores key case, surrounding spaces, CRLF endings, blank
// and '#' lines and other keys; a value with a path, a port of 70000, an empty port or a leading
// dash gives an empty Host. Once the file is deleted the Host is empty too.
TEST_F(OnlineConf, HostLine) {
  struct Case { const char* what; std::string content; std::string want; };
  const std::vector<Case> cases = {
      {"name", "host = scores.example.org\n", "scores.example.org"},
      {"address and port, comments", "# the service\r\n\r\n  HOST=127.0.0.1:8080  \r\nother = 1\r\n", "127.0.0.1:8080"},
      {"commented out", "# host = a.example\n", ""},
      {"path smuggled in", "host = evil.example/x?y\n", ""},
      {"port out of range", "host = a.example:70000\n", ""},
      {"empty port", "host = a.example:\n", ""},
      {"leading dash", "host = -oProxy\n", ""},
      {"no host key", "server = a.example\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Data/online.conf", c.content);
    EXPECT_EQ(ReadOnlineConfig().Host, c.want);
  }
  fs::remove("Data/online.conf");
  EXPECT_EQ(ReadOnlineConfig().Host, "");
}

// The user's own file comes first, even when it turns the service off; the
// data folder's file counts only when the user has none.
TEST_F(OnlineConf, FirstFileThatExistsWins) {
  const std::vector<std::string> files = {"user/online.conf", "game/Data/online.conf"};
  EXPECT_EQ(ReadFirstOnlineConfig(files).Host, "");
  Write("game/Data/online.conf", "host = game.example\n");
  EXPECT_EQ(ReadFirstOnlineConfig(files).Host, "game.example");
  Write("user/online.conf", "host = mine.example:8080\n");
  EXPECT_EQ(ReadFirstOnlineConfig(files).Host, "mine.example:8080");
  Write("user/online.conf", "# no service for me\n");
  EXPECT_EQ(ReadFirstOnlineConfig(files).Host, "");
}

// Given a data root, RunExitActions looks for play.url and fscommand only there, so the working
// directory's play.url with the wrong address is skipped; the program comes back as a full path
// under the root.
TEST_F(Links, ExitActionsLookInTheDataRoot) {
  Write("game/play.url", "[InternetShortcut]\r\nURL=https://play.example.org/\r\n");
  Write("game/fscommand/qelmo.exe", "MZ");
  Write("play.url", "[InternetShortcut]\r\nURL=https://wrong.example.org/\r\n");
  HeadlessShell shell;
  RunExitActions(shell, (dir_ / "game").string());
  EXPECT_EQ(shell.Opened, (std::vector<std::string>{"https://play.example.org/", (dir_ / "game/fscommand/qelmo.exe").string()}));
}

// A stand-in opener that writes its process id and arguments to a file.
TEST_F(Spawn, PassesTargetAsOneArgumentAndReapsChild) {
  const fs::path script = dir_ / "fake-open";
  const fs::path out = dir_ / "args.txt";
  // The script writes its pid, each argument bracketed on its own line, and its open descriptors
  // to a .tmp name, then renames it, so the test never reads a half-written file.
  Write(script, "#!/bin/sh\necho $$ > '" + out.string() + ".tmp'\nfor a in \"$@\"; do echo \"[$a]\" >> '" +
                    out.string() + ".tmp'; done\necho $(ls /proc/$$/fd) >> '" + out.string() + ".tmp'\nmv '" +
                    out.string() + ".tmp' '" + out.string() + "'\n");
  // owner_all makes the script executable so the shell can run it.
  fs::permissions(script, fs::perms::owner_all);

  // A descriptor of the game (not close-on-exec) that the child must not inherit.
  int devnull = ::open("/dev/null", O_RDONLY);
  // dup2 places the descriptor at the fixed number 77, which the script's descriptor list can be
  // searched for; the copy dup2 makes does not have close-on-exec set.
  int leak = ::dup2(devnull, 77);
  ::close(devnull);
  SpawnShell shell(script.string());
  // The target holds a blank, ';', $(...), '&' and quotes; any shell parsing would split or change
  // it, so one bracketed line equal to it proves it arrived as a single argument.
  const std::string target = "http://x.example/a b;echo $(id)&c='d'";
  ASSERT_TRUE(shell.Open(target));
  // Open can return before the child has run, so the test polls up to five seconds for the renamed
  // file.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(out));
  std::ifstream in(out);
  std::string pid, arg, fds;
  std::getline(in, pid);
  std::getline(in, arg);
  EXPECT_EQ(arg, "[" + target + "]");
  std::getline(in, fds);  // the opener's descriptors, e.g. "0 1 10 2"
  // Padding with spaces makes " 77 " match only the whole number, not 177 or 770.
  EXPECT_EQ((" " + fds + " ").find(" 77 "), std::string::npos) << "inherited a descriptor: " << fds;
  // If a second argument had arrived, this third line would hold it instead of the descriptor list
  // that starts "0 1".
  EXPECT_NE(fds.find("0 1"), std::string::npos) << "one argument only: " << fds;

  // The finished child must not linger as a zombie.
  const fs::path proc = fs::path("/proc") / pid;
  // An exited child that is not reaped keeps its /proc entry as a zombie, so the entry vanishing
  // shows the parent reaped it; the same deadline is reused.
  while (fs::exists(proc) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(proc));
  ::close(leak);
}

// An opener that cannot be found makes Open fail; "--version" and an empty target are refused even
// with a working opener; FileExists is true for the regular file only, not for the folder or a
// missing name.
TEST_F(Spawn, MissingOpenerAndOptionLikeTargetsDoNothing) {
  SpawnShell missing("selvira-no-such-opener");
  EXPECT_FALSE(missing.Open("http://example.org/"));
  SpawnShell shell("/bin/true");
  EXPECT_FALSE(shell.Open("--version"));
  EXPECT_FALSE(shell.Open(""));
  Write("file.txt", "x");
  fs::create_directory("folder");
  EXPECT_TRUE(shell.FileExists("file.txt"));
  EXPECT_FALSE(shell.FileExists("folder"));
  EXPECT_FALSE(shell.FileExists("nothing"));
}

}  // namespace
}  // namespace selvira
