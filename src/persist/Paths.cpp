#include "persist/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace selvira {

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "selvira";
constexpr const char* kDataMarker = "Data/Res";

std::string Join(const std::string& folder, const std::string& relative) {
  return folder.empty() ? relative : (fs::path(folder) / relative).lexically_normal().string();
}

// A folder named on the command line, taken relative to the working directory.
std::string Absolute(const std::string& workingDir, const std::string& path) {
  return (fs::path(workingDir) / path).lexically_normal().string();
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// $XDG_<kind>_HOME, or ~/<fallback> when it is unset or not absolute (the
// XDG rules say a relative value is to be ignored). Empty without a home.
std::string UserFolder(const std::string& xdgValue, const std::string& home, const char* fallback) {
  if (IsAbsolute(xdgValue)) return Join(xdgValue, kAppFolder);
  if (home.empty()) return {};
  return Join(Join(home, fallback), kAppFolder);
}

// True when `path` is `folder` or lies below it (both normalised, absolute).
bool IsWithin(const std::string& path, const std::string& folder) {
  const fs::path rel = fs::path(path).lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

struct TRoot {
  std::string Folder;
  bool GameFolder = false;  // keeps its own saves and settings
};

}  // namespace

std::string TGamePaths::Data(const std::string& relative) const { return Join(DataRoot, relative); }
std::string TGamePaths::OptionsFile() const { return Join(SaveDir, "options"); }
std::string TGamePaths::HighScoreFile() const { return Join(SaveDir, "hs"); }

namespace {

bool HoldsData(const TPathQuery& q, const std::string& folder) {
  return q.FolderExists(Join(folder, kDataMarker));
}

// The data root, in search order; nullopt with `error` naming every place tried.
std::optional<TRoot> FindDataRoot(const TPathQuery& q, std::string& error) {
  if (!q.DataOption.empty()) {
    const std::string folder = Absolute(q.WorkingDir, q.DataOption);
    if (HoldsData(q, folder)) return TRoot{folder, false};
    error = "no game data (" + std::string(kDataMarker) + ") in " + folder + ", named with --data";
    return std::nullopt;
  }
  const std::string workingDir = fs::path(q.WorkingDir).lexically_normal().string();
  // Without the program's own path (no /proc) only the working directory is left.
  const std::string programDir = fs::path(q.ProgramPath).parent_path().string();
  const std::string installed = programDir.empty() ? "" : Join(programDir, q.InstalledDataFromProgram);
  // Started from inside the installed data folder, it still is the installed one.
  const TRoot candidates[] = {
      {workingDir, workingDir != installed},
      {programDir, programDir != installed},
      {installed, false},
  };
  std::vector<std::string> tried;
  for (const TRoot& c : candidates) {
    if (c.Folder.empty() || std::find(tried.begin(), tried.end(), c.Folder) != tried.end()) continue;
    if (HoldsData(q, c.Folder)) return c;
    tried.push_back(c.Folder);
  }
  std::string places;
  for (const std::string& t : tried) places += (places.empty() ? "" : ", ") + t;
  error = "no game data (" + std::string(kDataMarker) + ") found; looked in " + places +
          " (name the folder with --data DIR)";
  return std::nullopt;
}

}  // namespace

TPathsFound FindGamePaths(const TPathQuery& q) {
  TPathsFound result;
  const std::optional<TRoot> found = FindDataRoot(q, result.Error);
  if (!found) return result;
  const TRoot& root = *found;

  TGamePaths& p = result.Paths;
  p.DataRoot = root.Folder;
  const TUserEnvironment& env = q.Environment;
  const std::string userData = UserFolder(env.XdgDataHome, env.Home, ".local/share");
  const std::string userConfig = UserFolder(env.XdgConfigHome, env.Home, ".config");

  // Saves: --save-dir, else the game folder's own Data/Save, else the user's data folder.
  if (!q.SaveDirOption.empty()) {
    p.SaveDir = Absolute(q.WorkingDir, q.SaveDirOption);
  } else if (root.GameFolder) {
    p.SaveDir = Join(root.Folder, "Data/Save");
  } else if (!userData.empty()) {
    p.SaveDir = userData;
  } else {
    result.Error = "no folder for the saves: neither HOME nor XDG_DATA_HOME is set (name one with --save-dir DIR)";
    return result;
  }

  if (!root.GameFolder && IsWithin(p.SaveDir, root.Folder)) {
    result.Error = "the save folder " + p.SaveDir + " lies inside the game data in " + root.Folder +
                   ", which is only read (name another with --save-dir DIR)";
    return result;
  }

  // Settings: a game folder carries its own; otherwise the user's config folder.
  if (root.GameFolder)
    p.ConfigDirs = {root.Folder};
  else if (!userConfig.empty())
    p.ConfigDirs = {userConfig};

  // online.conf: the user's own first, then the one that comes with the data.
  p.OnlineConfigFiles.clear();
  if (!userConfig.empty()) p.OnlineConfigFiles.push_back(Join(userConfig, "online.conf"));
  p.OnlineConfigFiles.push_back(p.Data("Data/online.conf"));

  result.Found = true;
  return result;
}

TPathQuery ThisProcessQuery(const std::string& dataOption, const std::string& saveDirOption,
                            const std::string& installedDataFromProgram) {
  TPathQuery q;
  q.DataOption = dataOption;
  q.SaveDirOption = saveDirOption;
  std::error_code ec;
  q.WorkingDir = fs::current_path(ec).string();
  if (ec) q.WorkingDir = ".";
  q.ProgramPath = fs::read_symlink("/proc/self/exe", ec).string();
  q.InstalledDataFromProgram = installedDataFromProgram;
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  q.Environment = {env("HOME"), env("XDG_DATA_HOME"), env("XDG_CONFIG_HOME")};
  // Without $HOME (a service, a stripped environment) the account's home folder.
  if (q.Environment.Home.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
      q.Environment.Home = pw->pw_dir;
  q.FolderExists = [](const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  };
  return q;
}

}  // namespace selvira
