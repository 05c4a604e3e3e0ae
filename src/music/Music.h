#pragma once
// Background music: one XM module at a time, "Data/Music/Menu.xm" on the
// menus and "Data/Music/Race.xm" during play, switched by the music option.
//
// The module player offers three calls: SongLoadFromFile (a handle, 0 on
// failure), SongPlay and SongFree. The module loops by itself until freed.
// A missing or bad module, or no sound device, leaves the game silent; a
// module that cannot be loaded is named once in a warning line on stderr.
// Only a regular file of bounded size is handed to the player, so a pipe in
// its place cannot hang the game.
#include <cstdint>
#include <set>
#include <string>

namespace selvira {

class IAudio;

inline constexpr const char* kMenuMusicPath = "Data/Music/Menu.xm";
inline constexpr const char* kRaceMusicPath = "Data/Music/Race.xm";

// The player library's three calls, on the platform's audio.
class TModulePlayer {
 public:
  explicit TModulePlayer(IAudio* audio) : Audio_(audio) {}
  // 0 when there is no sound device; otherwise also 0 with `why` set when the module cannot be loaded.
  intptr_t SongLoadFromFile(const char* path, std::string* why = nullptr);
  void SongPlay(intptr_t handle);
  void SongFree(intptr_t handle);

 private:
  IAudio* Audio_;
};

class TMusic {
 public:
  explicit TMusic(IAudio* audio) : Player_(audio) {}

  // With music on: frees the module playing now, loads the one at path and
  // plays it. With music off nothing happens (a module playing keeps playing).
  void PlayMusic(const std::string& path, bool musicOn);
  // Frees the module playing now, if any.
  void StopMusic();

  intptr_t MusicHandle() const { return Handle_; }

 private:
  TModulePlayer Player_;
  intptr_t Handle_ = 0;
  std::set<std::string> Warned_;  // modules already reported
};

}  // namespace selvira
