#include "framework/Blit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace selvira {

namespace {

// ------------------------------------------------------------ pixel functors
// Each returns the new destination pixel for (destination, source).

struct TOpCopy {
  static constexpr bool kPlain = true;
  uint32_t operator()(uint32_t, uint32_t s) const { return s; }
};

struct TOpKeyed {
  static constexpr bool kPlain = false;
  uint32_t Key;
  uint32_t operator()(uint32_t d, uint32_t s) const { return s == Key ? d : s; }
};

// Constant-opacity blend; A is the opacity in 256ths (1 .. 255).
struct TOpBlend {
  static constexpr bool kPlain = false;
  uint32_t A;
  uint32_t operator()(uint32_t d, uint32_t s) const {
    // Red and blue share one multiply, green another, each rounded to nearest;
    // a channel's sum stays below 2^16, so none carries into the next.
    const uint32_t rb = (((s & 0xFF00FFu) * A + (d & 0xFF00FFu) * (256 - A) + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t g = (((s & 0x00FF00u) * A + (d & 0x00FF00u) * (256 - A) + 0x008000u) >> 8) & 0x00FF00u;
    return rb | g;
  }
};

struct TOpKeyedBlend {
  static constexpr bool kPlain = false;
  uint32_t Key;
  TOpBlend Blend;
  uint32_t operator()(uint32_t d, uint32_t s) const { return s == Key ? d : Blend(d, s); }
};

// Calls f with the functor for this key and opacity (alpha 1 .. 255).
template <class F>
void WithOp(TBlitKey key, int32_t alpha, F&& f) {
  if (alpha >= 255) {
    if (key.Keyed) f(TOpKeyed{key.Key & 0xFFFFFFu});
    else f(TOpCopy{});
  } else {
    // 0..255 onto 0..256 so that the arithmetic divides by a shift.
    const TOpBlend blend{uint32_t(alpha + (alpha >> 7))};
    if (key.Keyed) f(TOpKeyedBlend{key.Key & 0xFFFFFFu, blend});
    else f(blend);
  }
}

// -------------------------------------------------------------- the loops

// Contiguous rows: n pixels of s onto d.
template <class Op>
inline void RowContiguous(uint32_t* __restrict d, const uint32_t* __restrict s, int32_t n, Op op) {
  if constexpr (Op::kPlain) {
    std::memcpy(d, s, size_t(n) * sizeof(uint32_t));
    return;
  }
  int32_t i = 0;
#ifdef __SSE2__
  if constexpr (std::is_same_v<Op, TOpKeyed>) {
    // The hottest copy of a frame: four pixels at a time, keyed ones keep the destination.
    const __m128i key = _mm_set1_epi32(int32_t(op.Key));
    for (; i + 4 <= n; i += 4) {
      const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i keep = _mm_cmpeq_epi32(src, key);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_or_si128(_mm_and_si128(keep, dst), _mm_andnot_si128(keep, src)));
    }
  }
#endif
  for (; i < n; ++i) d[i] = op(d[i], s[i]);
}

// Scaled rows: source columns from a table.
template <class Op>
inline void RowIndexed(uint32_t* __restrict d, const uint32_t* __restrict s, const int32_t* __restrict xs,
                       int32_t n, Op op) {
  for (int32_t i = 0; i < n; ++i) d[i] = op(d[i], s[xs[i]]);
}

// Rotated rows: source position stepped in 16.16 fixed point.
template <class Op>
inline void RowStepped(uint32_t* __restrict d, const uint32_t* __restrict src, int64_t stride, int64_t fx,
                       int64_t fy, int64_t stx, int64_t sty, int32_t n, Op op) {
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t s = src[(fy >> 16) * stride + (fx >> 16)];
    d[i] = op(d[i], s);
    fx += stx;
    fy += sty;
  }
}

struct TBox {
  int64_t Left, Top, Right, Bottom;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

TBox Clip(TBox a, const TSurface& s) {
  const TRect c = s.Clip();
  return {std::max<int64_t>(a.Left, c.Left), std::max<int64_t>(a.Top, c.Top), std::min<int64_t>(a.Right, c.Right),
          std::min<int64_t>(a.Bottom, c.Bottom)};
}

TBox ToBox(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// The clipped destination box of one blit: tells the surface what is about to
// be drawn (opaque: every pixel of the box overwritten) and hands out its rows.
class TTarget {
 public:
  TTarget(TSurface& dst, const TBox& box, bool opaque)
      : Stride_(dst.Width()),
        First_(dst.PrepareArea({int32_t(box.Left), int32_t(box.Top), int32_t(box.Right), int32_t(box.Bottom)},
                               opaque) +
               size_t(box.Top) * size_t(dst.Width()) + size_t(box.Left)) {}
  // Row r of the box, at its left edge.
  uint32_t* Row(int32_t r) const { return First_ + size_t(r) * Stride_; }

 private:
  size_t Stride_;
  uint32_t* First_;
};

const std::array<double, 256>& Cosines() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    // Quarter turns are exact: cos(pi/2) as computed is 6e-17, not 0, and that
    // noise would truncate a corner of 1.0 to 0 and lose a row of pixels.
    for (int i = 0; i < 256; ++i) {
      const double c = std::cos(i * 2 * std::numbers::pi / 256);
      t[size_t(i)] = std::fabs(c) < 1e-12 ? 0.0 : c;
    }
    return t;
  }();
  return table;
}

// The t in [0, n) for which f0 + t * st lies in [0, limit): a contiguous run.
void NarrowRun(int64_t f0, int64_t st, int64_t limit, int64_t n, int64_t& lo, int64_t& hi) {
  auto inside = [&](int64_t t) {
    const int64_t f = f0 + t * st;
    return f >= 0 && f < limit;
  };
  if (st == 0) {
    if (!inside(0)) hi = lo;
    return;
  }
  const double a = double(-f0) / double(st), b = double(limit - f0) / double(st);
  // Estimate in floating point, widen by one, then settle exactly.
  int64_t tmin = int64_t(std::floor(std::min(a, b))) - 1, tmax = int64_t(std::ceil(std::max(a, b))) + 1;
  lo = std::max(lo, std::max<int64_t>(tmin, 0));
  hi = std::min(hi, std::min<int64_t>(tmax, n));
  while (lo < hi && !inside(lo)) ++lo;
  while (hi > lo && !inside(hi - 1)) --hi;
}

}  // namespace

double CosTable(int32_t i) { return Cosines()[size_t(i & 255)]; }

namespace {

// A straight copy clipped: the destination box and the source's top-left pixel.
struct TCopyClip {
  TBox Dest;
  int32_t SrcX, SrcY, Width, Height;
};

bool ClipCopy(const TSurface& dst, int32_t x, int32_t y, const TSurface& src, TRect srcRect, TCopyClip& out) {
  // Clip the source to its surface, moving the destination with it, then to the destination.
  TBox s = Clip(ToBox(srcRect), src);
  const int64_t dx = int64_t(x) + (s.Left - srcRect.Left), dy = int64_t(y) + (s.Top - srcRect.Top);
  if (s.Empty()) return false;
  const TBox d = Clip({dx, dy, dx + (s.Right - s.Left), dy + (s.Bottom - s.Top)}, dst);
  if (d.Empty()) return false;
  out = {d, int32_t(s.Left + (d.Left - dx)), int32_t(s.Top + (d.Top - dy)), int32_t(d.Right - d.Left),
         int32_t(d.Bottom - d.Top)};
  return true;
}

}  // namespace

namespace {

// The kinds of drawing call a gated surface records (see TDrawCall).
enum TCallKind : uint32_t { kCallCopy = 1, kCallCopyRuns, kCallScaled, kCallRotated };

int64_t Bits(double v) {
  int64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
double FromBits(int64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

TDrawCall MakeCall(uint32_t kind, const TSurface& dst, const TSurface& src, std::initializer_list<int64_t> args,
                   const void* extra = nullptr) {
  TDrawCall call;
  call.Kind = kind;
  call.Source = &src;
  call.SourceId = src.Id();
  call.SourceVersion = src.Version();
  call.Extra = extra;
  call.Clip = dst.Clip();
  std::copy(args.begin(), args.end(), call.Args.begin());
  return call;
}

TRect RectAt(const TDrawCall& c, size_t i) {
  return {int32_t(c.Args[i]), int32_t(c.Args[i + 1]), int32_t(c.Args[i + 2]), int32_t(c.Args[i + 3])};
}

// Asks the destination's gate, when it has one, whether the call draws; tells
// it when the call is over.
class TGateScope {
 public:
  template <typename MakeCallFn>
  TGateScope(TSurface& dst, MakeCallFn make) : Gate_(dst.Gate()) {
    if (Gate_) Draws_ = Gate_->Admit(make());
  }
  ~TGateScope() {
    if (Gate_ && Draws_) Gate_->Done();
  }
  TGateScope(const TGateScope&) = delete;
  TGateScope& operator=(const TGateScope&) = delete;
  bool LeftOut() const { return !Draws_; }

 private:
  IDrawGate* Gate_;
  bool Draws_ = true;
};

}  // namespace

void BlitCopy(TSurface& dst, int32_t x, int32_t y, const TSurface& src, TRect srcRect, TBlitKey key) {
  const TGateScope gate(dst, [&] {
    return MakeCall(kCallCopy, dst, src,
                    {x, y, srcRect.Left, srcRect.Top, srcRect.Right, srcRect.Bottom, key.Keyed, key.Key});
  });
  if (gate.LeftOut()) return;
  TCopyClip c;
  if (!ClipCopy(dst, x, y, src, srcRect, c)) return;
  const TTarget target(dst, c.Dest, !key.Keyed);
  WithOp(key, 255, [&](auto op) {
    for (int32_t r = 0; r < c.Height; ++r) RowContiguous(target.Row(r), src.Row(c.SrcY + r) + c.SrcX, c.Width, op);
  });
}

TKeyRuns::TKeyRuns(const TSurface& picture, uint32_t key, size_t minAverageSpan) {
  static std::atomic<uint64_t> next{1};
  Stamp_ = next.fetch_add(1, std::memory_order_relaxed);
  key &= 0xFFFFFFu;
  const int32_t w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0 || w > 0xFFFF) return;
  std::vector<uint32_t> starts;
  std::vector<TSpan> spans;
  starts.reserve(size_t(h) + 1);
  size_t drawn = 0;
  for (int32_t y = 0; y < h; ++y) {
    starts.push_back(uint32_t(spans.size()));
    const uint32_t* row = picture.Row(y);
    for (int32_t x = 0; x < w;) {
      while (x < w && row[x] == key) ++x;
      const int32_t first = x;
      while (x < w && row[x] != key) ++x;
      if (x > first) {
        spans.emplace_back(uint16_t(first), uint16_t(x));
        drawn += size_t(x - first);
      }
    }
  }
  starts.push_back(uint32_t(spans.size()));
  // Short spans cost more in calls than the compare loop does in pixels.
  if (spans.size() * minAverageSpan > drawn) return;
  Starts_ = std::move(starts);
  Spans_ = std::move(spans);
}

void BlitCopyRuns(TSurface& dst, int32_t x, int32_t y, const TSurface& src, TRect srcRect, const TKeyRuns& runs) {
  const TGateScope gate(dst, [&] {
    return MakeCall(kCallCopyRuns, dst, src, {x, y, srcRect.Left, srcRect.Top, srcRect.Right, srcRect.Bottom, int64_t(runs.Stamp())},
                    &runs);
  });
  if (gate.LeftOut()) return;
  TCopyClip c;
  if (!ClipCopy(dst, x, y, src, srcRect, c)) return;
  const TTarget target(dst, c.Dest, false);
  const int32_t left = c.SrcX, right = c.SrcX + c.Width;
  for (int32_t r = 0; r < c.Height; ++r) {
    const uint32_t* from = src.Row(c.SrcY + r);
    uint32_t* to = target.Row(r);
    const TKeyRuns::TSpan* end = runs.RowEnd(c.SrcY + r);
    // The first span that ends right of the clipped left edge, then on while they start left of the right edge.
    const TKeyRuns::TSpan* span = std::partition_point(
        runs.RowBegin(c.SrcY + r), end, [&](const TKeyRuns::TSpan& s) { return s.second <= left; });
    for (; span != end && span->first < right; ++span) {
      const int32_t first = std::max<int32_t>(span->first, left), last = std::min<int32_t>(span->second, right);
      std::memcpy(to + (first - left), from + first, size_t(last - first) * sizeof(uint32_t));
    }
  }
}

void BlitScaled(TSurface& dst, TRect destRect, const TSurface& src, TRect srcRect, int32_t alpha, TBlitKey key) {
  if (alpha <= 0) return;
  const TGateScope gate(dst, [&] {
    return MakeCall(kCallScaled, dst, src,
                    {destRect.Left, destRect.Top, destRect.Right, destRect.Bottom, srcRect.Left, srcRect.Top,
                     srcRect.Right, srcRect.Bottom, alpha, key.Keyed, key.Key});
  });
  if (gate.LeftOut()) return;
  const TBox s = Clip(ToBox(srcRect), src);
  const TBox r = ToBox(destRect);
  const int64_t sw = s.Right - s.Left, sh = s.Bottom - s.Top;
  const int64_t dw = r.Right - r.Left, dh = r.Bottom - r.Top;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const TBox d = Clip(r, dst);
  if (d.Empty()) return;
  const int32_t w = int32_t(d.Right - d.Left), h = int32_t(d.Bottom - d.Top);

  // Each destination pixel centre maps to the source pixel under it.
  auto srcX = [&](int64_t px) { return int32_t(s.Left + ((2 * (px - r.Left) + 1) * sw) / (2 * dw)); };
  auto srcY = [&](int64_t py) { return int32_t(s.Top + ((2 * (py - r.Top) + 1) * sh) / (2 * dh)); };

  const TTarget target(dst, d, !key.Keyed && alpha >= 255);
  WithOp(key, alpha, [&](auto op) {
    if (sw == dw) {  // no horizontal scaling: plain row runs
      const int32_t sx = srcX(d.Left);
      for (int32_t row = 0; row < h; ++row) RowContiguous(target.Row(row), src.Row(srcY(d.Top + row)) + sx, w, op);
      return;
    }
    std::array<int32_t, 1024> small;
    std::vector<int32_t> large;
    int32_t* xs = small.data();
    if (w > int32_t(small.size())) {
      large.resize(size_t(w));
      xs = large.data();
    }
    for (int32_t i = 0; i < w; ++i) xs[i] = srcX(d.Left + i);
    for (int32_t row = 0; row < h; ++row) RowIndexed(target.Row(row), src.Row(srcY(d.Top + row)), xs, w, op);
  });
}

void BlitRotated(TSurface& dst, int32_t x, int32_t y, int32_t width, int32_t height, const TSurface& src,
                 TRect srcRect, double centerX, double centerY, int32_t angle, TBlitKey key) {
  if (width == 0 || height == 0) return;
  const TGateScope gate(dst, [&] {
    return MakeCall(kCallRotated, dst, src,
                    {x, y, width, height, srcRect.Left, srcRect.Top, srcRect.Right, srcRect.Bottom, Bits(centerX),
                     Bits(centerY), angle, key.Keyed, key.Key});
  });
  if (gate.LeftOut()) return;
  const TBox s = Clip(ToBox(srcRect), src);
  const int64_t sw = s.Right - s.Left, sh = s.Bottom - s.Top;
  if (sw <= 0 || sh <= 0) return;
  if (!std::isfinite(centerX) || !std::isfinite(centerY)) return;

  const double c = CosTable(angle), sn = CosTable(angle + 192);
  const double cx = width * centerX, cy = height * centerY;
  // The box of the turned corners: corner (u, v) from the centre lands on
  // (x + trunc(u cos - v sin), y + trunc(u sin + v cos)).
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (double u : {-cx, width - cx})
    for (double v : {-cy, height - cy}) {
      const double fx = std::trunc(u * c - v * sn), fy = std::trunc(u * sn + v * c);
      if (std::fabs(fx) > 1e9 || std::fabs(fy) > 1e9) return;  // far off any surface
      const int64_t px = x + int64_t(fx), py = y + int64_t(fy);
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
  const TBox d = Clip({minX, minY, maxX, maxY}, dst);
  if (d.Empty()) return;

  // Back-mapping: a destination offset (dx, dy) from (x, y) is turned back by
  // the angle to (u, v) = (dx cos + dy sin, -dx sin + dy cos), moved by the
  // centre and scaled to the source, all in 16.16 fixed point.
  const double kx = double(sw) / width, ky = double(sh) / height;
  auto fixed = [](double v) { return int64_t(std::llround(v * 65536.0)); };
  const int64_t stepXx = fixed(c * kx), stepXy = fixed(-sn * ky);  // per destination column
  const int64_t stepYx = fixed(sn * kx), stepYy = fixed(c * ky);   // per destination row
  const double dx0 = d.Left + 0.5 - x, dy0 = d.Top + 0.5 - y;
  int64_t rowX = fixed((dx0 * c + dy0 * sn + cx) * kx);
  int64_t rowY = fixed((-dx0 * sn + dy0 * c + cy) * ky);
  const int64_t n = d.Right - d.Left;
  const int64_t stride = src.Width();
  const uint32_t* base = src.Row(int32_t(s.Top)) + s.Left;

  // A turned picture leaves the corners of its box untouched: never opaque over it.
  const TTarget target(dst, d, false);
  WithOp(key, 255, [&](auto op) {
    for (int64_t py = d.Top; py < d.Bottom; ++py, rowX += stepYx, rowY += stepYy) {
      int64_t lo = 0, hi = n;
      NarrowRun(rowX, stepXx, sw << 16, n, lo, hi);
      NarrowRun(rowY, stepXy, sh << 16, n, lo, hi);
      if (lo >= hi) continue;
      RowStepped(target.Row(int32_t(py - d.Top)) + lo, base, stride, rowX + lo * stepXx, rowY + lo * stepXy, stepXx,
                 stepXy, int32_t(hi - lo), op);
    }
  });
}

void ReplayDraw(TSurface& dst, const TDrawCall& call) {
  if (!call.Source) return;
  const TSurface& src = *call.Source;
  const int64_t* a = call.Args.data();
  switch (call.Kind) {
    case kCallCopy:
      BlitCopy(dst, int32_t(a[0]), int32_t(a[1]), src, RectAt(call, 2), {a[6] != 0, uint32_t(a[7])});
      break;
    case kCallCopyRuns:
      if (call.Extra) BlitCopyRuns(dst, int32_t(a[0]), int32_t(a[1]), src, RectAt(call, 2), *static_cast<const TKeyRuns*>(call.Extra));
      break;
    case kCallScaled:
      BlitScaled(dst, RectAt(call, 0), src, RectAt(call, 4), int32_t(a[8]), {a[9] != 0, uint32_t(a[10])});
      break;
    case kCallRotated:
      BlitRotated(dst, int32_t(a[0]), int32_t(a[1]), int32_t(a[2]), int32_t(a[3]), src, RectAt(call, 4),
                  FromBits(a[8]), FromBits(a[9]), int32_t(a[10]), {a[11] != 0, uint32_t(a[12])});
      break;
    default:
      break;
  }
}

}  // namespace selvira
