/*
 * Opens link targets through the platform shell. A web address is opened directly, a .url shortcut
 * through the URL line it holds, and any other target only if it exists as a file. RunExitActions
 * uses this for the data folder's play.url and companion program.
 */
#include "online/Links.h"

#include <sstream>

#include "online/ConfigText.h"
#include "platform/DataFile.h"
#include "platform/Platform.h"

namespace selvira {

namespace {

// Only s is lowered, so tail must be given in lower case.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

bool IsWebAddress(const std::string& s) {
  std::string l = Lower(s.substr(0, 8));
  bool scheme = l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
  if (!scheme) return false;
  for (unsigned char c : s)
    if (c <= ' ' || c == 0x7F) return false;  // no blanks or control characters
  return true;
}

}  // namespace

std::string ReadInternetShortcutUrl(const std::string& path) {
  // A shortcut is a few lines: a pipe, a device or a huge file opens nothing.
  const TDataFile file = ReadDataFile(path, kMaxConfigFileBytes);
  if (!file) return {};
  std::istringstream in(file.Text());
  std::string line;
  bool inSection = false;
  int lines = 0;
  // Reads at most 1000 lines. The section name is matched in any case, and a later header ends the
  // section.
  while (lines++ < 1000 && std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[') {
      inSection = Lower(t) == "[internetshortcut]";
      continue;
    }
    if (!inSection) continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos || Lower(Trim(t.substr(0, eq))) != "url") continue;
    std::string url = Trim(t.substr(eq + 1));
    // The first url key decides the result: an unusable value gives "" without looking at later
    // lines.
    return IsWebAddress(url) ? url : std::string();
  }
  return {};
}

void OpenLink(IShell& shell, const std::string& target) {
  if (target.empty()) return;
  if (IsWebAddress(target)) {
    shell.Open(target);
  } else if (EndsWithNoCase(target, ".url")) {
    std::string url = ReadInternetShortcutUrl(target);
    if (!url.empty()) shell.Open(url);
  } else if (shell.FileExists(target)) {
    shell.Open(target);
  }
}

void RunExitActions(IShell& shell, const std::string& dataRoot) {
  // An empty dataRoot makes both names relative.
  const std::string folder = dataRoot.empty() ? "" : dataRoot + "/";
  const std::string playUrl = folder + "play.url", companion = folder + "fscommand/qelmo.exe";
  if (shell.FileExists(playUrl)) OpenLink(shell, playUrl);
  if (shell.FileExists(companion)) shell.Open(companion);
}

}  // namespace selvira
