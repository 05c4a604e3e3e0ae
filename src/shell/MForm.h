#pragma once
// The main form: owns every component for the life of the program, runs
// start-up, the per-frame handler, the display-mode switch and the orderly
// exit, and pumps the platform's events into the form's event handlers.
//
// It is the game's host (game/GameHost.h): the game reaches the form only
// through that interface.
//
// The members grouped under a concern below are defined in that concern's
// own source file in shell/ (FormGame, FormSaves, FormAudio, FormOnline,
// FormArchives, the screens and the message window); MForm.cpp holds start-up,
// the frame handler, the display switch, the exit and the message loop.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/DXForm.h"
#include "framework/Display.h"
#include "framework/Input.h"
#include "framework/PictureList.h"
#include "framework/Sprite.h"
#include "framework/Sound.h"
#include "framework/Timer.h"
#include "game/GameHost.h"
#include "game/GameState.h"
#include "music/Music.h"
#include "persist/Paths.h"
#include "persist/SaveFiles.h"
#include "persist/Settings.h"
#include "platform/Platform.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenState.h"
#include "shell/Text.h"

namespace selvira {

class TScrollBackground;

class TMForm : public TDXForm, public IGameHost {
 public:
  // The platform must outlive the form. Without a seed, FormCreate seeds the
  // random generator from the clock; with one, the sequence is fixed (tests).
  explicit TMForm(TPlatform& platform, std::optional<uint32_t> seed = std::nullopt);
  ~TMForm() override;
  TMForm(const TMForm&) = delete;
  TMForm& operator=(const TMForm&) = delete;

  TPlatform& Platform;

  // --- components (declaration order is construction order) ---
  TDXDraw MDXDraw;
  TDXImageList MDXImageList1;  // menu pictures
  TDXImageList MDXImageList2;  // gameplay pictures
  TDXInput MDXInput;
  TDXSpriteEngine MDXSpriteEngine;
  TDXTimer MDXTimer;

  // --- frame-rate state ---
  int32_t RefreshRate = 0;  // display refresh in Hz, re-read after every mode change
  int32_t TimerFps = 0;     // the timer's measured frames per second, copied every frame
  // Uses a frame rate of n Hz: SpeedFactor 85 / n, FrameStepMs truncated 1000 / n.
  void UseFrameRate(int32_t n);
  void SetSpeed(double speedFactor, int32_t frameStepMs) {
    SpeedFactor_ = speedFactor;
    FrameStepMs_ = frameStepMs;
  }

  // --- state groups ---
  TScreenState Screen;  // screens, message window, buttons, input flags
  TSavedState Saved;    // options and the high-score table
  TGameState Game;      // the current game
  TScrollBackground* MenuBackground = nullptr;  // the shared sky; owned by the engine root

  // --- random numbers ---
  int32_t Random(int32_t n) override;  // 0 .. n-1; 0 when n <= 0
  double RandomFloat();                // [0, 1)
  void Randomize(uint32_t seed) { Rng_.seed(seed); }

  // --- ISpriteHost ---
  double SpeedFactor() const override { return SpeedFactor_; }
  int32_t FrameStepMs() const override { return FrameStepMs_; }
  TDXImageList& ImageList(int index) override { return index == 1 ? MDXImageList1 : MDXImageList2; }
  TDXDraw& Display() override { return MDXDraw; }
  TScreen CurrentScreen() const override { return Screen.CurrentScreen; }

  // --- IGameHost (the rest: Random above, PlaySound and the text below; FormGame.cpp) ---
  TGameState& GameState() override { return Game; }
  const TGameState& GameState() const override { return Game; }
  TSpriteEngine& SpriteEngine() override { return MDXSpriteEngine.Engine(); }
  TScrollBackground* Sky() override { return MenuBackground; }
  TGameInput Input() const override;
  bool PlayRunning() const override;
  void LevelStarted(int32_t level) override;  // the level banner
  void GameOver() override;                   // the game-over window
  void PauseRequested() override;             // the pause window
  void LeaveRequested() override;             // the exit-to-menu question

  // --- settings (selvira.conf): volumes, presentation, key bindings ---
  // Before FormCreate, so the first display mode uses them.
  void ApplySettings(const TSettings& settings);

  // --- start-up, display, frame, exit ---
  void FormCreate();
  void ApplyDisplayMode();
  void EnterFullScreen();
  void EnterWindowed();
  int32_t QueryRefreshRate();  // Hz; 60 when the display does not say
  void ShowMouseCursor();
  void HideMouseCursor();
  void MDXTimerTimer(int32_t lagCount);
  void FormCloseQuery(bool& canClose);
  void FormClose();
  void SaveAndExit();

  // --- the message loop ---
  // Pumps events and runs frames until SaveAndExit terminates the loop.
  void Run();
  // Tests: handles the pending events, then gives the timer one idle pass
  // (with the clock as the test left it). True when a frame ran.
  bool PumpFrame();
  // Handles one platform event.
  void Dispatch(const TEvent& event);
  bool Terminated() const { return Terminated_; }
  // Frames the timer has run so far.
  int64_t FrameCount() const { return FrameCount_; }

  // === pictures ===
  void LoadArchives();  // Data/Res/Res1.dxg into list 1, Data/Res/Res2.dxg into list 2

  // === saves, sound, music, online ===
  // Where the data, the saves and online.conf are; set before FormCreate.
  // The default is the working directory's Data/ tree.
  TGamePaths Paths;
  // --fullscreen / --windowed: the display mode for this run only. The options
  // file keeps the choice it held unless the player changes the mode in play.
  std::optional<bool> FullScreenThisRun;
  // The options and the table as the exit writes them (FullScreenThisRun aside).
  TSavedState SavedStateToWrite() const;
  TDXSound MDXSound{Platform.Audio};   // the sound device; silent when there is none
  TDXWaveList MDXWaveList{&MDXSound};  // the sound effects, looked up by name
  TMusic Music{Platform.Audio};        // the background module
  void LoadSoundArchive();   // Data/Res/Sounds.dxw into the sound list
  void LoadSaveFiles();      // high scores, options, checksum check (default table on mismatch)
  void SaveOptionsFile();    // writes the pair (both files, through the journal)
  void SaveHighScoreFile();  // a second try when that failed
  // Why the exit's save failed ("Data/Save/hs.new: No space left on device"); empty when it did not.
  const std::string& SaveFailure() const { return SaveFailure_; }
  void PlaySound(const std::string& name) override;  // honours SoundOn
  void RunExitActions();
  void StopMusic();        // frees the module playing now
  void PlayScreenMusic();  // the race module on the game screen, the menu module elsewhere
  void PlayMusic(const std::string& path);  // honours MusicOn (kMenuMusicPath, kRaceMusicPath)
  void SubmitScore();  // sends EntryName, Game.Score and OptionsText; bounded wait, never fails
  void OpenLink(const std::string& target);  // a .url file, a web address, or an existing file
  std::string WorldHighScorePage();          // the service's world table; empty without a service

  // === screens, message window, input events, text ===
  void CreateMenuBackground();  // MenuBackground: list 2, "SkyTile", 7 columns, 1 row
  void ShowMainMenu(int32_t intro, int32_t select, bool logosAndMusic);
  void MainMenuFrame(int32_t lagCount);
  void OptionsFrame(int32_t lagCount);
  void HighScoresFrame(int32_t lagCount);
  void HelpFrame(int32_t lagCount);
  void DialogFrame(int32_t lagCount);
  void DrawOptions();
  void ShowDialog(TDialogKind kind);  // ignored while a window is open
  void FormKeyDown(int key, uint8_t shift);
  void FormKeyUp(int key, uint8_t shift);
  void FormKeyPress(char key);  // Windows-1251 character; 13 Enter, 8 Backspace, 27 Esc
  void MDXDrawMouseDown(TMouseButton button, uint8_t shift, int32_t x, int32_t y);
  // The loop has already added the event's relative motion to Game.MouseRelX/Y.
  void MDXDrawMouseMove(uint8_t shift, int32_t x, int32_t y);
  void MDXDrawMouseUp(TMouseButton button, uint8_t shift, int32_t x, int32_t y);
  void MDXDrawClick();  // click and double click alike
  void FormPadDown(TPadButton button);
  void FormPadUp(TPadButton button);
  // Keys that fire while held (Space and Ctrl unless the settings say otherwise).
  std::vector<int> FireKeys{vk::Space, vk::Control};
  bool IsFireKey(int key) const;
  bool FireInputHeld() const;  // a fire key, a mouse button or the gamepad's A
  // The pointer is captured (relative motion steers the ship) exactly while
  // the game frame runs: the game screen with no window open. Brought up to
  // date after every event and every frame.
  void UpdatePointerCapture();
  bool PointerCaptured() const { return PointerCaptured_; }
  // Text on the back surface (shell/Text.h): the current font lives in Canvas.
  TTextCanvas Canvas;
  void SetFont(int32_t preset) override;  // 1..11
  int32_t TextWidthOf(std::string_view text);
  int32_t TextHeightOf(std::string_view text);
  int32_t MeasureWithFont(std::string_view text, int32_t preset);
  void DrawText(std::string_view text, int32_t x, int32_t y, bool centreX = false,
                bool centreY = false) override;
  void DrawTextRight(std::string_view text, int32_t x, int32_t y) override;
  // Buttons and selection (Screens.h: the screen table).
  void ScreenFrame(int32_t lagCount);  // the open window's frame, or the current screen's
  void ButtonClick();                // activates SelectedButton on the open window or screen
  void ClickButton(int32_t index);   // selects index, then ButtonClick
  void UpdateHoverFromMouse();
  void UpdateButtonHighlight();
  void KillButtons();
  TMenuButton* Button(int32_t index) const;  // MenuButtons[1..12] as buttons, nullptr otherwise
  // Screens, each in its file with what its buttons do (ButtonIndex.h numbers them).
  void MainMenuIntroStep();
  void MainMenuClick(int32_t button);
  void LeaveMainMenu(bool withLogos);
  void ShowOptions();
  void ToggleNameEditing();
  void OptionsClick(int32_t button);
  void LeaveOptions();
  void ShowHighScores();
  void DrawHighScoreTable();
  void HighScoresClick(int32_t button);
  void LeaveHighScores();
  void ShowHelp();
  void PrevHelpPage();
  void NextHelpPage();
  void HelpClick(int32_t button);
  void LeaveHelp();
  // The message window (MessageWindow.h: the table of its kinds).
  void CloseDialog();
  void DialogClick(int32_t button);  // the open window answered with this selection

  // === gameplay (FormGame.cpp): the screen's side; the game itself is game/GameFlow.h ===
  void GameFrame(int32_t lagCount);
  void PollInput();
  void StartGame();  // the game screen: builds a game and starts level 1
  void LeaveGame();  // tears the game down; no screen

 private:
  std::optional<uint32_t> Seed_;
  std::mt19937 Rng_;
  double SpeedFactor_ = 1.0;  // movement scale, 85 / the frame rate in use
  int32_t FrameStepMs_ = 15;  // whole milliseconds per frame
  bool Terminated_ = false;
  bool FullScreenAsLoaded_ = false;  // the options file's display mode
  bool PairSaved_ = false;           // the last save of the pair succeeded
  std::string SaveFailure_;
  bool LeftDownOnDisplay_ = false;
  bool PointerCaptured_ = false;
  int64_t FrameCount_ = 0;
};

}  // namespace selvira
