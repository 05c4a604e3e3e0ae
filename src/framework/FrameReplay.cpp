#include "framework/FrameReplay.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "framework/Blit.h"

namespace selvira {

void TFrameReplay::TFrame::Reset(uint32_t clear) {
  Clear = clear;
  Entries.clear();
  BaseCount = 0;
  Areas.clear();
  Complete = false;
}

TFrameReplay::TFrameReplay(TSurface& surface) : Surface_(surface) { Surface_.SetGate(this); }

TFrameReplay::~TFrameReplay() {
  if (Surface_.Gate() == this) Surface_.SetGate(nullptr);
}

void TFrameReplay::BeginBase() {
  if (Replaying_) return;
  // A frame that never ended was never shown: nothing may be held against it.
  if (Stage_ != TStage::Idle) Before_.Complete = false;
  Now_.Reset(Surface_.FillColor());
  Stage_ = TStage::Base;
  Open_ = Overflow_ = Unchanged_ = false;
  Cursor_ = 0;
  // The surface's log stays on only while its pixels are the ones last shown.
  Matching_ = Before_.Complete && Surface_.WriteLogOn() && Before_.Clear == Now_.Clear;
}

void TFrameReplay::EndBase() {
  if (Replaying_ || Stage_ != TStage::Base) return;
  if (Matching_ && Cursor_ != Before_.BaseCount) Diverge();  // the base made fewer calls
  Now_.BaseCount = Now_.Entries.size();
  Stage_ = TStage::Rest;
  if (Matching_)
    Surface_.KeepPixels({});  // the base's pixels are there: no clear
  else
    (void)Surface_.Data();  // the clear, where the base left gaps, before the log starts
  Surface_.BeginWriteLog();
}

bool TFrameReplay::Admit(const TDrawCall& call) {
  if (Replaying_ || Stage_ == TStage::Idle) return true;
  if (Matching_) {
    if (SameAsBefore(call)) {
      LeaveOut();
      return false;
    }
    Diverge();
  }
  Record(call);
  Open_ = true;
  return true;
}

void TFrameReplay::Done() {
  if (!Replaying_) Open_ = false;
}

void TFrameReplay::Prepared(const TRect& area) {
  if (Replaying_ || Stage_ == TStage::Idle) return;
  if (!Open_) {
    // Drawing that did not announce its call (text) equals nothing.
    if (Matching_) Diverge();
    Record(TDrawCall{});
  }
  if (Overflow_ || Now_.Entries.empty()) return;
  Now_.Areas.push_back(area);
  Now_.Entries.back().AreasEnd = uint32_t(Now_.Areas.size());
}

bool TFrameReplay::SameAsBefore(const TDrawCall& call) const {
  if (call.Kind == 0 || Cursor_ >= Before_.Entries.size()) return false;
  // A call of the first layer stands only for a call of the first layer.
  if ((Stage_ == TStage::Base) != (Cursor_ < Before_.BaseCount)) return false;
  return Before_.Entries[Cursor_].Call == call;
}

void TFrameReplay::LeaveOut() {
  const TEntry& before = Before_.Entries[Cursor_++];
  TEntry entry{before.Call, uint32_t(Now_.Areas.size()), 0};
  Now_.Areas.insert(Now_.Areas.end(), Before_.Areas.begin() + before.AreasBegin,
                    Before_.Areas.begin() + before.AreasEnd);
  entry.AreasEnd = uint32_t(Now_.Areas.size());
  Now_.Entries.push_back(entry);
  ++LeftOut_;
}

void TFrameReplay::Record(const TDrawCall& call) {
  if (Overflow_) return;
  if (Now_.Entries.size() >= kMaxCalls || Now_.Areas.size() >= 4 * kMaxCalls) {
    Overflow_ = true;
    return;
  }
  const uint32_t at = uint32_t(Now_.Areas.size());
  Now_.Entries.push_back({call, at, at});
}

void TFrameReplay::Diverge() {
  Matching_ = false;
  Replaying_ = true;
  if (Stage_ == TStage::Base) {
    Redraw(0, Cursor_);  // nothing is drawn yet: the left-out calls go onto the waiting clear
  } else {
    DrawOverLastFrame();
    Redraw(Now_.BaseCount, Cursor_);
  }
  Replaying_ = false;
}

void TFrameReplay::DrawOverLastFrame() {
  const size_t first =
      Before_.BaseCount < Before_.Entries.size() ? Before_.Entries[Before_.BaseCount].AreasBegin : Before_.Areas.size();
  std::vector<TRect> areas(Before_.Areas.begin() + ptrdiff_t(first), Before_.Areas.end());
  // The same box drawn twice is drawn over once.
  std::sort(areas.begin(), areas.end(), [](const TRect& a, const TRect& b) {
    return std::tie(a.Top, a.Left, a.Bottom, a.Right) < std::tie(b.Top, b.Left, b.Bottom, b.Right);
  });
  areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
  for (const TRect& area : areas) {
    // What the clear and the base make of these pixels in a whole frame.
    Surface_.SetClip(area);
    Surface_.Fill(Now_.Clear);
    Redraw(0, Now_.BaseCount);
    (void)Surface_.Data();
  }
  Surface_.ResetClip();
  Surface_.KeepPixels(std::move(areas));
}

void TFrameReplay::Redraw(size_t first, size_t last) {
  for (size_t i = first; i < last; ++i) ReplayDraw(Surface_, Now_.Entries[i].Call);
}

void TFrameReplay::EndFrame() {
  Unchanged_ = false;
  if (Replaying_) return;
  if (Stage_ == TStage::Idle) {
    Before_.Complete = false;  // drawn without a first layer: nothing recorded
    return;
  }
  if (Stage_ == TStage::Base) EndBase();
  if (Matching_ && Cursor_ != Before_.Entries.size()) Diverge();  // fewer calls than before
  Unchanged_ = Matching_;
  Now_.Complete = !Overflow_;
  std::swap(Now_, Before_);
  Stage_ = TStage::Idle;
  Matching_ = Open_ = false;
}

void TFrameReplay::Forget() {
  Before_.Complete = false;
  Unchanged_ = false;
}

}  // namespace selvira
