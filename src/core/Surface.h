#pragma once
// The pixel buffer every layer shares: the framework draws into it, the
// platform presents it and reads text into it. A 32-bit buffer: pixels are
// 0x00RRGGBB (the top byte is ignored and kept 0), rows top to bottom, no
// padding. The back surface of the display is 800 x 600; picture items keep
// their source pixels in surfaces of their own.
//
// A surface owns its pixels, or draws into pixels lent to it (the window's own
// image, so that a finished frame needs no copy to be shown).
//
// Fill does not touch the pixels at once: the fill waits until something reads
// or writes them, and the blitters tell the surface first which rectangles they
// are about to cover with opaque pixels. Pixels covered that way before any
// other drawing are never filled at all: a frame that starts with an opaque
// sky over the whole surface skips its clear.
//
// A still screen need not be drawn whole each frame: the surface keeps a log
// of the areas drawn after the frame's first layer (every blit and text
// announces its area), so that the next frame can put that layer back only
// there, clipped, and present only what changed. A surface may have a gate (the display's frame record, TFrameReplay): every
// drawing call asks it first, and a call equal to the one the last frame made
// at the same place in its order is left out, its pixels being there already.
#include <array>
#include <cstdint>
#include <algorithm>
#include <vector>

namespace selvira {

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom exclusive
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Strict overlap: rectangles that only touch along an edge do not overlap.
constexpr bool OverlapRect(const TRect& a, const TRect& b) {
  return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}

constexpr uint32_t RGB(uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

class TSurface;

// One drawing call with all its arguments: equal calls onto equal pixels draw
// equal pixels. The source counts by identity and version, so a picture whose
// pixels were touched (or remade at the same address) is another source.
struct TDrawCall {
  uint32_t Kind = 0;  // which drawing routine; 0: a call that cannot be compared
  const TSurface* Source = nullptr;
  uint64_t SourceId = 0, SourceVersion = 0;
  const void* Extra = nullptr;  // a further argument by identity (key runs)
  TRect Clip;                   // the destination's clip at the call
  std::array<int64_t, 14> Args{};
  friend bool operator==(const TDrawCall&, const TDrawCall&) = default;
};

// Asked by the drawing routines of a gated surface (see TFrameReplay).
class IDrawGate {
 public:
  virtual ~IDrawGate() = default;
  // False: the call is left out (the pixels it would draw are there already).
  virtual bool Admit(const TDrawCall& call) = 0;
  // The admitted call is finished.
  virtual void Done() = 0;
  // Pixels in `area` are about to be written (by an admitted call, or by a
  // routine that does not announce its calls, such as text).
  virtual void Prepared(const TRect& area) = 0;
  // The first layer of a frame draws on the waiting clear between these two.
  virtual void BeginBase() = 0;
  virtual void EndBase() = 0;
};

class TSurface {
 public:
  TSurface() = default;
  TSurface(int32_t width, int32_t height) { Resize(width, height); }
  // Copies hold their own pixels, whoever owned the original's.
  TSurface(const TSurface& other) { *this = other; }
  TSurface& operator=(const TSurface& other);
  TSurface(TSurface&& other) noexcept { *this = std::move(other); }
  TSurface& operator=(TSurface&& other) noexcept;

  // Own pixels of this size, all 0.
  void Resize(int32_t width, int32_t height);
  // Draws from now on into width x height pixels at `pixels` (rows without
  // padding), owned by the caller and valid until the next Lend or Resize. The
  // pixels are taken as they are: a fill still waiting is dropped.
  void Lend(uint32_t* pixels, int32_t width, int32_t height);
  bool Lent() const { return Pixels_ != nullptr && Own_.empty(); }

  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  TRect Bounds() const { return {0, 0, Width_, Height_}; }
  bool Exists() const { return Pixels_ != nullptr; }

  // Writable access counts as a change of the pixels (see Version).
  uint32_t* Row(int32_t y) { return Touched() + size_t(y) * size_t(Width_); }
  const uint32_t* Row(int32_t y) const { return Settled() + size_t(y) * size_t(Width_); }
  uint32_t Pixel(int32_t x, int32_t y) const { return Row(y)[x]; }
  void SetPixel(int32_t x, int32_t y, uint32_t c) { Row(y)[x] = c; }
  uint32_t* Data() { return Touched(); }
  const uint32_t* Data() const { return Settled(); }

  // Which pixels these are: a new Id whenever the surface takes other pixels
  // (made, resized, lent, assigned), a new Version whenever they may have been
  // written. Equal pairs mean equal pixels.
  uint64_t Id() const { return Id_; }
  uint64_t Version() const { return Version_; }

  // The gate every drawing call on this surface asks first (none: all draw).
  // Not copied with the pixels.
  IDrawGate* Gate() const { return Gate_; }
  void SetGate(IDrawGate* gate) { Gate_ = gate; }

  // Fills the surface with a device colour (0 is black), when its pixels are
  // next used: the whole surface, or only the clip when one is set by then.
  void Fill(uint32_t color);

  // For the blitters: `area` (inside the surface) is about to be drawn. When
  // `opaque`, every pixel of it is about to be overwritten with no regard to
  // what is there, so a waiting fill may leave it out; otherwise the waiting
  // fill is done now. Returns the rows to draw into.
  uint32_t* PrepareArea(const TRect& area, bool opaque) {
    if (Gate_) Gate_->Prepared(area);
    ++Version_;
    if (FillWaiting_) {
      if (opaque && Covered_.size() < kMaxCovered)
        Covered_.push_back(area);
      else
        FinishFill();
    }
    if (Logging_) Log(area);
    return Pixels_;
  }

  // Drawing is kept inside this rectangle (the whole surface unless set); the
  // blitters clip to it.
  TRect Clip() const { return Clip_; }
  void SetClip(const TRect& clip);
  void ResetClip() { Clip_ = Bounds(); }

  // The log of what is drawn from BeginWriteLog on: every area announced with
  // PrepareArea, and the whole surface when a fill is carried out. It ends by
  // itself when the pixels it speaks of go (Resize, Lend, a copy) or when it
  // grows past use.
  void BeginWriteLog();
  bool WriteLogOn() const { return Logging_; }
  const std::vector<TRect>& WrittenAreas() const { return Written_; }
  // A fill is waiting and nothing has been drawn since.
  bool Untouched() const { return FillWaiting_ && Covered_.empty(); }
  uint32_t FillColor() const { return FillColor_; }
  // The pixels as they stand are the frame's start: the waiting fill is dropped
  // (the caller redraws, fill colour included, whatever differs from it), and
  // `restored` are the areas it redraws before the log begins again.
  void KeepPixels(std::vector<TRect> restored);
  // Since the last Fill the pixels changed only inside KeptRestored() and the
  // areas logged (true only after KeepPixels, with the log still on).
  bool ChangesKnown() const { return Kept_ && Logging_; }
  const std::vector<TRect>& KeptRestored() const { return Restored_; }

 private:
  static constexpr size_t kMaxCovered = 32;
  static constexpr size_t kMaxLogged = 4096;
  void Log(const TRect& area) const {
    if (Written_.size() < kMaxLogged)
      Written_.push_back(area);
    else
      Logging_ = false;
  }
  // The pixels are new: no log speaks of them, and they get a new identity.
  void Forget();
  uint32_t* Settled() const {
    if (FillWaiting_) FinishFill();
    return Pixels_;
  }
  uint32_t* Touched() {
    ++Version_;
    return Settled();
  }
  void NewIdentity();
  // Fills what the opaque areas noted since Fill left uncovered.
  void FinishFill() const;

  int32_t Width_ = 0, Height_ = 0;
  uint64_t Id_ = 0, Version_ = 0;
  IDrawGate* Gate_ = nullptr;
  uint32_t* Pixels_ = nullptr;  // Own_.data(), or lent pixels
  std::vector<uint32_t> Own_;
  // A fill not done yet, and the opaque areas drawn since (they need none).
  mutable bool FillWaiting_ = false;
  uint32_t FillColor_ = 0;
  mutable std::vector<TRect> Covered_;
  TRect Clip_;
  mutable bool Logging_ = false;
  mutable std::vector<TRect> Written_;
  bool Kept_ = false;
  std::vector<TRect> Restored_;
};

}  // namespace selvira
