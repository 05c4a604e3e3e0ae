// The program: the command line, the data and save folders, the SDL machine,
// the main form, its message loop, and the exit actions after the loop has ended.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "persist/Paths.h"
#include "persist/Settings.h"
#include "platform/CurlHttp.h"
#include "platform/DataFile.h"
#include "platform/KeyNames.h"
#include "platform/SdlAudio.h"
#include "platform/SdlFonts.h"
#include "platform/SdlPlatform.h"
#include "platform/SpawnShell.h"
#include "shell/CommandLine.h"
#include "shell/MForm.h"

#ifndef SELVIRA_VERSION
#define SELVIRA_VERSION "unknown"
#endif
// The installed data folder relative to the installed program's folder.
#ifndef SELVIRA_INSTALLED_DATA
#define SELVIRA_INSTALLED_DATA "../share/games/selvira"
#endif

using namespace selvira;

int main(int argc, char** argv) {
  const TCommandLine cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (cl.Action) {
    case TCommandLine::TAction::Help:
      std::fputs(UsageText("selvira").c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Version:
      std::printf("selvira %s\n", SELVIRA_VERSION);
      return 0;
    case TCommandLine::TAction::UsageError:
      std::fprintf(stderr, "selvira: %s\n%s", cl.Error.c_str(), UsageText("selvira").c_str());
      return 2;
    case TCommandLine::TAction::Play:
      break;
  }
  const TPathsFound where = FindGamePaths(ThisProcessQuery(cl.DataDir, cl.SaveDir, SELVIRA_INSTALLED_DATA));
  if (!where.Found) {
    std::fprintf(stderr, "selvira: %s\n", where.Error.c_str());
    return 1;
  }

  TSdlPlatform sdl;
  if (!sdl.Start()) {
    std::fprintf(stderr, "selvira: %s\n", sdl.Error().c_str());
    return 1;
  }
  // selvira.conf and gamecontrollerdb.txt, each from the first settings folder that has it.
  const TSettingsRead settings = LoadSettings(where.Paths.ConfigDirs, VirtualKeyFromName);
  for (const std::string& message : settings.Messages) std::fprintf(stderr, "selvira: %s\n", message.c_str());
  for (const std::string& folder : where.Paths.ConfigDirs) {
    // SDL opens the file itself: only a regular file of sensible size is
    // handed over (a pipe there would block the start).
    const std::string file = folder + "/gamecontrollerdb.txt";
    constexpr uint64_t kMaxPadMappingBytes = 16 * 1024 * 1024;
    if (const TDataFileReader check(file, kMaxPadMappingBytes); !check.Ok()) {
      if (!check.Missing())
        std::fprintf(stderr, "selvira: %s: %s; not read\n", EscapeForMessage(file).c_str(), check.Error().c_str());
      continue;
    }
    if (sdl.AddPadMappings(file)) break;
  }
  TSdlFonts fonts(where.Paths.Data("fonts.conf"));
  SdlAudio audio;  // silent when there is no sound device
  CurlHttp http;
  SpawnShell shell;
  TPlatform platform;
  platform.Clock = &sdl;
  platform.Video = &sdl;
  platform.Events = &sdl;
  platform.Input = &sdl;
  platform.Fonts = &fonts;
  platform.Audio = &audio;
  platform.Http = &http;
  platform.Shell = &shell;
  try {
    TMForm form(platform);
    form.Paths = where.Paths;
    form.FullScreenThisRun = cl.FullScreen;
    form.ApplySettings(settings.Settings);
    form.FormCreate();
    form.Run();
    form.RunExitActions();
    // The exit's save failed: the player is told, and the exit status says so.
    if (!form.SaveFailure().empty()) {
      std::fprintf(stderr, "selvira: saving the options and the high-score table failed: %s\n",
                   form.SaveFailure().c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    // Start-up errors (a missing or damaged data file) name the file.
    std::fprintf(stderr, "selvira: %s\n", e.what());
    return 1;
  }
  return 0;
}
