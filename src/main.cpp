// The program: the SDL machine, the main form, its message loop, and the exit
// actions after the loop has ended.
#include <cstdio>
#include <exception>

#include "persist/Settings.h"
#include "platform/CurlHttp.h"
#include "platform/KeyNames.h"
#include "platform/SdlAudio.h"
#include "platform/SdlFonts.h"
#include "platform/SdlPlatform.h"
#include "platform/SpawnShell.h"
#include "shell/MForm.h"

using namespace selvira;

int main() {
  TSdlPlatform sdl;
  if (!sdl.Start()) {
    std::fprintf(stderr, "selvira: %s\n", sdl.Error().c_str());
    return 1;
  }
  // selvira.conf and gamecontrollerdb.txt, from the first folder that has each.
  const std::vector<std::string> configFolders = SettingsFolders(".");
  const TSettingsRead settings = LoadSettings(configFolders, VirtualKeyFromName);
  for (const std::string& message : settings.Messages) std::fprintf(stderr, "selvira: %s\n", message.c_str());
  for (const std::string& folder : configFolders)
    if (sdl.AddPadMappings(folder + "/gamecontrollerdb.txt")) break;
  TSdlFonts fonts("fonts.conf");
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
    form.ApplySettings(settings.Settings);
    form.FormCreate();
    form.Run();
    form.RunExitActions();
  } catch (const std::exception& e) {
    // Start-up errors (a missing or damaged data file) name the file.
    std::fprintf(stderr, "selvira: %s\n", e.what());
    return 1;
  }
  return 0;
}
