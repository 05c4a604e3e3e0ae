/*
 * Turns the arguments after the program name into a TCommandLine, and builds the help text.
 * ParseCommandLine walks the arguments once. Help and version stop the walk, and the display flags
 * overwrite each other. Folder options are matched against a table of member pointers, so a new
 * folder option needs only a new row.
 */
#include "shell/CommandLine.h"

namespace selvira {

namespace {

// Options that take a folder: where the value goes.
struct TFolderOption {
  const char* Name;
  std::string TCommandLine::*Field;
};
constexpr TFolderOption kFolderOptions[] = {
    {"--data", &TCommandLine::DataDir},
    {"--save-dir", &TCommandLine::SaveDir},
};

TCommandLine UsageError(std::string message) {
  TCommandLine c;
  c.Action = TCommandLine::TAction::UsageError;
  c.Error = std::move(message);
  return c;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine c;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns at once, so later arguments are never checked, but an unknown option before it has
    // already returned a usage error.
    if (a == "--help" || a == "-h") {
      c.Action = TCommandLine::TAction::Help;
      return c;
    }
    if (a == "--version") {
      c.Action = TCommandLine::TAction::Version;
      return c;
    }
    if (a == "--fullscreen" || a == "--windowed") {
      c.FullScreen = a == "--fullscreen";
      continue;
    }
    bool matched = false;
    for (const TFolderOption& o : kFolderOptions) {
      const std::string name = o.Name;
      std::string value;
      if (a == name) {
        // A bare folder option as the last argument has no folder to take.
        if (i + 1 >= args.size()) return UsageError(name + " needs a folder");
        value = args[++i];
      } else if (a.rfind(name + "=", 0) == 0) {
        value = a.substr(name.size() + 1);
      } else {
        continue;
      }
      // Rejects both "--data=" and an empty following argument.
      if (value.empty()) return UsageError(name + " needs a folder");
      c.*o.Field = value;
      matched = true;
      break;
    }
    if (!matched) return UsageError("unknown option '" + a + "'");
  }
  return c;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program + " [OPTION]...\n"
         "A side-scrolling space shooter.\n"
         "\n"
         "  --fullscreen      play full screen this time (the saved choice is kept)\n"
         "  --windowed        play in a window this time (the saved choice is kept)\n"
         "  --data DIR        read the game data from DIR (the folder holding Data/Res)\n"
         "  --save-dir DIR    keep the options and the high scores in DIR\n"
         "  -h, --help        show this help and exit\n"
         "  --version         show the version and exit\n";
}

}  // namespace selvira
