#pragma once
// A still screen is drawn once: the display's back surface keeps its pixels
// between frames, and each frame's drawing calls are held against the last
// frame's, call by call in order.
//
// A frame opens with its first layer (the sky, drawn on the waiting clear
// between BeginBase and EndBase). While every call equals the last frame's
// call at the same place, nothing is drawn: those pixels are on the surface
// already. At the first call that differs (or a call that cannot be compared,
// such as text, or fewer calls than before) the frame is made whole there and
// then: inside the base, the left-out base calls are drawn and the frame goes
// on as an ordinary one; after the base, every area the last frame drew over
// its base gets the clear and the base again (clipped to it), the left-out
// calls are drawn, and the frame goes on from the differing call. A frame
// that ends with every call equal changed nothing and is not presented.
//
// The record lives as long as the display's surface and gates it; the
// display says when a frame ends and when the screen stopped showing the
// surface (Forget).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Surface.h"

namespace selvira {

class TFrameReplay final : public IDrawGate {
 public:
  // The longest frame recorded; a frame with more calls is drawn whole.
  static constexpr size_t kMaxCalls = 4096;

  explicit TFrameReplay(TSurface& surface);
  ~TFrameReplay() override;
  TFrameReplay(const TFrameReplay&) = delete;
  TFrameReplay& operator=(const TFrameReplay&) = delete;

  bool Admit(const TDrawCall& call) override;
  void Done() override;
  void Prepared(const TRect& area) override;
  void BeginBase() override;
  void EndBase() override;

  // The frame's drawing is over: its pixels are made whole where calls were
  // left out. Unchanged() then says whether it equals the frame before.
  void EndFrame();
  bool Unchanged() const { return Unchanged_; }
  // The next frame may not rely on the surface's pixels (not presented,
  // another surface, the screen lost what it showed).
  void Forget();

  // Calls left out since the record was made (for tests and measurements).
  int64_t LeftOut() const { return LeftOut_; }

 private:
  struct TEntry {
    TDrawCall Call;
    uint32_t AreasBegin = 0, AreasEnd = 0;  // the areas it drew, in TFrame::Areas
  };
  struct TFrame {
    uint32_t Clear = 0;
    std::vector<TEntry> Entries;
    size_t BaseCount = 0;  // the first layer's calls
    std::vector<TRect> Areas;
    bool Complete = false;  // recorded whole and shown: the next frame may be held against it
    void Reset(uint32_t clear);
  };
  enum class TStage { Idle, Base, Rest };

  bool SameAsBefore(const TDrawCall& call) const;
  void LeaveOut();
  void Record(const TDrawCall& call);
  // Makes the pixels what the calls so far would have drawn; matching ends.
  void Diverge();
  void DrawOverLastFrame();
  void Redraw(size_t first, size_t last);

  TSurface& Surface_;
  TFrame Now_, Before_;
  TStage Stage_ = TStage::Idle;
  bool Matching_ = false;
  bool Open_ = false;       // an admitted call is drawing
  bool Replaying_ = false;  // the record itself draws: nothing is asked or recorded
  bool Overflow_ = false;
  bool Unchanged_ = false;
  size_t Cursor_ = 0;  // the next of Before_'s calls to compare
  int64_t LeftOut_ = 0;
};

}  // namespace selvira
