#pragma once
// What sprites may ask of the program that owns their engine. The main form
// implements it; sprites reach it through TSpriteEngine::Host, so no sprite
// reads hidden globals and two forms can live in one test process.
#include <cstdint>

namespace selvira {

class TDXImageList;
class TDXDraw;

// The screen the program shows; the values are the ones the screen state keeps.
enum class TScreen : uint8_t { None = 0, MainMenu = 1, Options = 2, HighScores = 3, Help = 4, Game = 5 };

class ISpriteHost {
 public:
  virtual ~ISpriteHost() = default;
  // Movement scale: 85 / the frame rate in use (pixels per frame are stated at 85 fps).
  virtual double SpeedFactor() const = 0;
  // Whole milliseconds per frame; timed logic subtracts it once per frame.
  virtual int32_t FrameStepMs() const = 0;
  // Picture list 1 (menus) or 2 (gameplay).
  virtual TDXImageList& ImageList(int index) = 0;
  // The display whose back surface everything draws on.
  virtual TDXDraw& Display() = 0;
  virtual TScreen CurrentScreen() const = 0;
};

}  // namespace selvira
