#pragma once
// The program's command line:
//   --help, -h          the usage, then exit
//   --version           the version, then exit
//   --fullscreen        full screen for this run (the saved option is kept)
//   --windowed          a window for this run (the saved option is kept)
//   --data DIR          the game data folder (holding Data/Res)
//   --save-dir DIR      the folder for the options and the high scores
// Options taking a folder accept "--data DIR" and "--data=DIR". Anything else
// is a usage error (exit status 2).
#include <optional>
#include <string>
#include <vector>

namespace selvira {

struct TCommandLine {
  enum class TAction { Play, Help, Version, UsageError };
  TAction Action = TAction::Play;
  std::optional<bool> FullScreen;  // set by --fullscreen / --windowed, the last one wins
  std::string DataDir;             // --data
  std::string SaveDir;             // --save-dir
  std::string Error;               // for UsageError: what was wrong
};

// args are the arguments after the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text printed for --help (and, on stderr, after a usage error).
std::string UsageText(const std::string& program);

}  // namespace selvira
