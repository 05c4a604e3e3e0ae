#include "music/Music.h"

#include "platform/Platform.h"

namespace selvira {

intptr_t TModulePlayer::SongLoadFromFile(const char* path) {
  if (Audio_ == nullptr || path == nullptr || !Audio_->Available()) return 0;
  return Audio_->MusicLoad(path);
}

void TModulePlayer::SongPlay(intptr_t handle) {
  if (Audio_ != nullptr && handle != 0) Audio_->MusicPlay(static_cast<int>(handle));
}

void TModulePlayer::SongFree(intptr_t handle) {
  if (Audio_ != nullptr && handle != 0) Audio_->MusicFree(static_cast<int>(handle));
}

void TMusic::PlayMusic(const std::string& path, bool musicOn) {
  if (!musicOn) return;
  if (Handle_ != 0) Player_.SongFree(Handle_);
  Handle_ = Player_.SongLoadFromFile(path.c_str());
  if (Handle_ != 0) Player_.SongPlay(Handle_);
}

void TMusic::StopMusic() {
  if (Handle_ != 0) Player_.SongFree(Handle_);
  Handle_ = 0;
}

}  // namespace selvira
