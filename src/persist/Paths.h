#pragma once
// Where the game finds its data and keeps its files.
//
// The data root is the folder that holds Data/Res; the data paths
// ("Data/Res/Res1.dxg", "Data/Music/Menu.xm", "moregames.url", "play.url",
// "fscommand/qelmo.exe", "fonts.conf", "Data/online.conf") are relative to it.
// It is looked for in this order:
//   1. the folder named with --data;
//   2. the working directory, when it holds Data/Res;
//   3. the program's own folder, when it holds Data/Res (the build's game
//      folder, an unpacked portable folder);
//   4. the installed data folder, found from the program's folder
//      (../share/games/selvira beside bin/, so a moved prefix still works;
//      "games/" keeps a prefix of ~/.local apart from the saves in
//      ~/.local/share/selvira).
// Places 2 and 3 are game folders: they keep their saves in Data/Save, as
// they always have. Places 1 and 4 are data folders the game only reads: the
// saves go to $XDG_DATA_HOME/selvira/ (~/.local/share/selvira/ by default),
// so nothing is ever written into an installed tree, not even by root.
// --save-dir names the save folder in every case. A save folder inside such a
// data folder (however it came about) is refused with an error.
//
// The search is a pure function of its inputs (options, working directory,
// program path, environment, a folder probe), so every case can be tested.
#include <functional>
#include <string>
#include <vector>

namespace selvira {

// The places the running game reads and writes. Default-constructed, it holds
// the paths relative to the working directory (Data/Res/..., Data/Save/...).
struct TGamePaths {
  std::string DataRoot;               // "" means the working directory
  std::string SaveDir = "Data/Save";  // holds "options" and "hs"
  // online.conf candidates; the first that exists is read.
  std::vector<std::string> OnlineConfigFiles = {"Data/online.conf"};
  // Folders to read user settings from (selvira.conf, gamecontrollerdb.txt),
  // most important first; a file missing from all of them means defaults.
  // Installed or --data: $XDG_CONFIG_HOME/selvira (~/.config/selvira).
  // A game folder (working directory or beside the program): that folder,
  // the one holding Data/, so a portable copy carries its settings along.
  std::vector<std::string> ConfigDirs;

  // A data path ("Data/Res/Res1.dxg", "play.url") under the data root.
  std::string Data(const std::string& relative) const;
  std::string OptionsFile() const;
  std::string HighScoreFile() const;
};

// The user's folders as the environment gives them.
struct TUserEnvironment {
  std::string Home;           // $HOME
  std::string XdgDataHome;    // $XDG_DATA_HOME; ignored unless absolute
  std::string XdgConfigHome;  // $XDG_CONFIG_HOME; ignored unless absolute
};

// Everything the search looks at.
struct TPathQuery {
  std::string DataOption;     // --data DIR; empty when not given
  std::string SaveDirOption;  // --save-dir DIR; empty when not given
  std::string WorkingDir;     // absolute
  std::string ProgramPath;    // absolute path of the running program
  // The installed data folder relative to the program's folder.
  std::string InstalledDataFromProgram = "../share/games/selvira";
  TUserEnvironment Environment;
  // True when the path names an existing folder.
  std::function<bool(const std::string&)> FolderExists;
};

struct TPathsFound {
  bool Found = false;
  TGamePaths Paths;
  std::string Error;  // when not found: every place tried, or what is missing
};

TPathsFound FindGamePaths(const TPathQuery& query);

// The query for this process: its working directory, /proc/self/exe, $HOME
// and the XDG variables, and the real file system.
TPathQuery ThisProcessQuery(const std::string& dataOption, const std::string& saveDirOption,
                            const std::string& installedDataFromProgram);

}  // namespace selvira
