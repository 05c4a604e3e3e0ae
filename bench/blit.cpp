// The per-frame drawing paths against SDL2's software renderer doing the same
// copies onto an 800 x 600 surface in the same run: colour-keyed Draw,
// DrawBlended (scaled by 5/4, alpha 128, colour key) and DrawRotatedScaled
// (37/256 of a turn, colour key). Rates are destination pixels per second; the
// table printed at the end gives ours / SDL for every path and size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "framework/PictureList.h"

using namespace selvira;

namespace {

// Destination size shared by both sides; TWalk also keeps its positions inside it.
constexpr int kSurfaceW = 800, kSurfaceH = 600;
// Pixels equal to this value are skipped on both sides: it is the item's TransparentColor and the
// SDL surface's colour key.
constexpr uint32_t kKey = 0x000000;
// The angle in 256ths of a turn; Sdl_Rotated turns it into degrees, so 37 becomes 37 * 360 / 256 =
// 52.03125.
constexpr int kAngle = 37;
constexpr int kAlpha = 128;

// A sprite picture: a disc of colour on the key colour, like the game's pictures.
TSurface MakePicture(int w, int h) {
  TSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Offsets of the pixel centre from the picture centre in units of the side, so the test
      // below keeps an ellipse inscribed in the box; for w = 32 and x = 0, dx = 0.5 / 32 - 0.5 ≈
      // -0.484, so the corners stay key-coloured.
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      s.SetPixel(x, y, dx * dx + dy * dy < 0.25 ? 0x102030u + uint32_t(x * 7 + y * 3) : kKey);
    }
  return s;
}

// Positions that walk over the surface, partly clipped at the edges now and then.
struct TWalk {
  int I = 0;
  std::pair<int, int> Next(int w, int h) {
    I = (I + 1) % 97;
    // x runs from -w/4 up to 800 - w/2 - 1 - w/4, so a copy can hang off the left or right edge by
    // about a quarter of its width; for w = h = 32 and I = 1 this gives (131 - 8, 71 - 8) = (123,
    // 63).
    return {(I * 131) % (kSurfaceW - w / 2) - w / 4, (I * 71) % (kSurfaceH - h / 2) - h / 4};
  }
};

// One picture item drawn onto its own back surface; Item points at the only item in List.
struct TOurs {
  TSurface Dest{kSurfaceW, kSurfaceH};
  TPictureCollection List;
  TPictureCollectionItem* Item;
  TOurs(int w, int h) {
    Item = &List.Add();
    Item->Picture = MakePicture(w, h);
    Item->TransparentColor = kKey;
    // Called after the picture and key are set.
    Item->Initialize();
  }
};

struct TSdl {
  SDL_Surface* Target = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  // The texture is built from a surface that borrows pic's pixels, so the texture must be made
  // while pic is still in scope, and src is freed right after.
  TSdl(int w, int h) {
    Target = SDL_CreateRGBSurfaceWithFormat(0, kSurfaceW, kSurfaceH, 32, SDL_PIXELFORMAT_XRGB8888);
    Renderer = SDL_CreateSoftwareRenderer(Target);
    TSurface pic = MakePicture(w, h);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pic.Data(), w, h, 32, w * 4, SDL_PIXELFORMAT_XRGB8888);
    SDL_SetColorKey(src, SDL_TRUE, kKey);
    Texture = SDL_CreateTextureFromSurface(Renderer, src);
    SDL_FreeSurface(src);
  }
  // Released in reverse order of creation: texture, then renderer, then target surface.
  ~TSdl() {
    SDL_DestroyTexture(Texture);
    SDL_DestroyRenderer(Renderer);
    SDL_FreeSurface(Target);
  }
};

// Counts destination pixels per copy as items, so the items_per_second counter is the pixel rate
// that the ratio table compares.
void Rate(benchmark::State& state, int64_t pixelsPerCopy) {
  state.SetItemsProcessed(int64_t(state.iterations()) * pixelsPerCopy);
}

// ------------------------------------------------------------------ Draw

void Ours_Draw(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  TOurs o(w, h);
  TWalk walk;
  for (auto _ : state) {
    auto [x, y] = walk.Next(w, h);
    o.Item->Draw(o.Dest, x, y, 0);
    benchmark::ClobberMemory();
  }
  Rate(state, int64_t(w) * h);
}

void Sdl_Draw(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  TSdl s(w, h);
  TWalk walk;
  for (auto _ : state) {
    auto [x, y] = walk.Next(w, h);
    const SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(s.Renderer, s.Texture, nullptr, &dst);
    // Makes the renderer carry out the queued copy inside this iteration rather than later.
    SDL_RenderFlush(s.Renderer);
  }
  Rate(state, int64_t(w) * h);
}

// ----------------------------------------------------------- DrawBlended

void Ours_Blended(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  // The destination box is 5/4 of the picture: 32 x 32 becomes 40 x 40, 256 x 128 becomes 320 x
  // 160.
  const int dw = w * 5 / 4, dh = h * 5 / 4;
  TOurs o(w, h);
  TWalk walk;
  for (auto _ : state) {
    auto [x, y] = walk.Next(dw, dh);
    // The box is given as left, top, right, bottom; SDL below takes x, y, width, height.
    o.Item->DrawBlended(o.Dest, {x, y, x + dw, y + dh}, 0, kAlpha);
    benchmark::ClobberMemory();
  }
  Rate(state, int64_t(dw) * dh);
}

void Sdl_Blended(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const int dw = w * 5 / 4, dh = h * 5 / 4;
  TSdl s(w, h);
  SDL_SetTextureBlendMode(s.Texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(s.Texture, kAlpha);
  TWalk walk;
  for (auto _ : state) {
    auto [x, y] = walk.Next(dw, dh);
    const SDL_Rect dst{x, y, dw, dh};
    SDL_RenderCopy(s.Renderer, s.Texture, nullptr, &dst);
    SDL_RenderFlush(s.Renderer);
  }
  Rate(state, int64_t(dw) * dh);
}

// ----------------------------------------------------- DrawRotatedScaled

void Ours_Rotated(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  TOurs o(w, h);
  TWalk walk;
  for (auto _ : state) {
    auto [x, y] = walk.Next(w, h);
    // Centre of the same w x h box that SDL gets; the two 0.5 values anchor the picture at its
    // middle.
    o.Item->DrawRotatedScaled(o.Dest, x + w / 2, y + h / 2, w, h, 0, 0.5, 0.5, kAngle);
    benchmark::ClobberMemory();
  }
  Rate(state, int64_t(w) * h);
}

void Sdl_Rotated(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  TSdl s(w, h);
  TWalk walk;
  const double degrees = kAngle * 360.0 / 256.0;
  for (auto _ : state) {
    auto [x, y] = walk.Next(w, h);
    const SDL_Rect dst{x, y, w, h};
    SDL_RenderCopyEx(s.Renderer, s.Texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
    SDL_RenderFlush(s.Renderer);
  }
  Rate(state, int64_t(w) * h);
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Each path runs at these four sizes, so run names look like "Ours_Draw/64/64".
  for (auto [w, h] : {std::pair{32, 32}, {64, 64}, {128, 64}, {256, 128}}) b->Args({w, h});
}

BENCHMARK(Ours_Draw)->Apply(Sizes);
BENCHMARK(Sdl_Draw)->Apply(Sizes);
BENCHMARK(Ours_Blended)->Apply(Sizes);
BENCHMARK(Sdl_Blended)->Apply(Sizes);
BENCHMARK(Ours_Rotated)->Apply(Sizes);
BENCHMARK(Sdl_Rotated)->Apply(Sizes);

// Prints as usual and keeps each run's rate for the ratio table.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Rates;  // "Draw/32/32" + side -> items per second
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("items_per_second");
      // Keyed by the full run name; a later run with the same name replaces the earlier one.
      if (it != r.counters.end()) Rates[r.benchmark_name()] = it->second.value;
    }
  }
  void PrintRatios() const {
    std::printf("\n%-22s %14s %14s %8s\n", "path/size", "ours Mpx/s", "SDL Mpx/s", "ours/SDL");
    for (const auto& [name, rate] : Rates) {
      // Only our runs start a row; "Ours_Draw/64/64" becomes "Draw/64/64" and is paired with
      // "Sdl_Draw/64/64". A row with no SDL partner is dropped. Rows follow the map's string
      // order, so "128/64" comes before "32/32".
      if (name.rfind("Ours_", 0) != 0) continue;
      const std::string rest = name.substr(5);
      auto sdl = Rates.find("Sdl_" + rest);
      if (sdl == Rates.end()) continue;
      std::printf("%-22s %14.1f %14.1f %8.2f\n", rest.c_str(), rate / 1e6, sdl->second / 1e6, rate / sdl->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  // The reporter has to see every run before PrintRatios can pair them.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
