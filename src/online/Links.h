#pragma once
// Links opened with the desktop: internet-shortcut files ("moregames.url",
// "play.url"), the world high-score page and, at exit, the companion program.
// Nothing here reports failure: a missing file or a missing opener has no effect.
#include <string>

namespace selvira {

class IShell;

// The URL in an internet-shortcut file (an INI file whose [InternetShortcut]
// section has "URL="). Only http and https addresses are returned; anything
// else, or a missing file, gives an empty string.
std::string ReadInternetShortcutUrl(const std::string& path);

// Opens a target: a ".url" file is opened as the address it holds; a web
// address (http or https) is opened as it is; any other target is opened only
// when it is an existing file.
void OpenLink(IShell& shell, const std::string& target);

// At exit, in this order: "play.url" when it exists, then
// "fscommand/qelmo.exe" when it exists, both in the data root ("" for the
// working directory).
void RunExitActions(IShell& shell, const std::string& dataRoot = "");

}  // namespace selvira
