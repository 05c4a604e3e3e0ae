// The form's sound effects and background music.
#include "shell/MForm.h"

namespace selvira {

void TMForm::LoadSoundArchive() {
  // The device opens when the form loads; without one the game stays silent.
  if (!MDXSound.Initialized()) MDXSound.InitializeAtLoad();
  MDXWaveList.LoadArchive(Paths.Data("Data/Res/Sounds.dxw"));
}

void TMForm::PlaySound(const std::string& name) {
  if (!Saved.SoundOn) return;
  // Stop, then play: each effect sounds once at a time and a new trigger restarts it.
  MDXWaveList.Items().Lookup(name).Stop();
  MDXWaveList.Items().Lookup(name).Play(false);
}

void TMForm::PlayMusic(const std::string& path) { Music.PlayMusic(Paths.Data(path), Saved.MusicOn); }

void TMForm::StopMusic() { Music.StopMusic(); }

void TMForm::PlayScreenMusic() { PlayMusic(Screen.CurrentScreen == TScreen::Game ? kRaceMusicPath : kMenuMusicPath); }

}  // namespace selvira
