/*
 * Wraps the platform audio's module calls and keeps one background module at a time. TModulePlayer
 * returns handle 0 when there is no device, no path or a file failing the data-file check, with a
 * reason where one exists. TMusic frees its handle before loading the next one.
 */
#include "music/Music.h"

#include <cstdio>

#include "platform/DataFile.h"
#include "platform/Platform.h"

namespace selvira {

intptr_t TModulePlayer::SongLoadFromFile(const char* path, std::string* why) {
  if (Audio_ == nullptr || path == nullptr || !Audio_->Available()) return 0;
  std::string error;
  if (!CheckDataFile(path, kMaxModuleFileBytes, error)) {
    if (why) *why = error;
    return 0;
  }
  const intptr_t handle = Audio_->MusicLoad(path);
  if (handle == 0 && why) *why = "not a module the player can load";
  return handle;
}

void TModulePlayer::SongPlay(intptr_t handle) {
  if (Audio_ != nullptr && handle != 0) Audio_->MusicPlay(static_cast<int>(handle));
}

void TModulePlayer::SongFree(intptr_t handle) {
  if (Audio_ != nullptr && handle != 0) Audio_->MusicFree(static_cast<int>(handle));
}

void TMusic::PlayMusic(const std::string& path, bool musicOn) {
  if (!musicOn) return;
  // The old module is freed before the load, so a failed load leaves silence. Without a device
  // `why` stays empty and no warning is printed.
  if (Handle_ != 0) Player_.SongFree(Handle_);
  std::string why;
  Handle_ = Player_.SongLoadFromFile(path.c_str(), &why);
  if (Handle_ != 0) Player_.SongPlay(Handle_);
  else if (!why.empty() && Warned_.insert(path).second)
    std::fprintf(stderr, "selvira: music module %s cannot be loaded (%s); playing on without music\n",
                 EscapeForMessage(path).c_str(), why.c_str());
}

void TMusic::StopMusic() {
  if (Handle_ != 0) Player_.SongFree(Handle_);
  Handle_ = 0;
}

}  // namespace selvira
