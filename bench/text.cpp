// Text on the back surface: a string drawn every frame (the cache's case),
// measuring, and a string seen for the first time (rendering through SDL_ttf).
#include <benchmark/benchmark.h>

#include <string>

#include "core/Surface.h"
#include "platform/Cp1251.h"
#include "platform/SdlFonts.h"

using namespace selvira;

namespace {

TSdlFonts& Fonts() {
  static TSdlFonts fonts(SELVIRA_GAME_DIR "/fonts.conf");
  return fonts;
}

const TFontSpec kWindowFont{"DS Crystal", 32, false};

void BM_DrawSameTextEveryFrame(benchmark::State& state) {
  TSurface surface(800, 600);
  const std::string text = Cp1251("Выйти из игры?");
  for (auto _ : state) {
    const int w = Fonts().TextWidth(kWindowFont, text);
    Fonts().DrawText(surface, kWindowFont, 400 - w / 2, 260, RGB(244, 9, 9), text);
    benchmark::DoNotOptimize(surface.Data());
  }
}
BENCHMARK(BM_DrawSameTextEveryFrame);

void BM_MeasureCachedText(benchmark::State& state) {
  const std::string text = Cp1251("Ваш результат 123456");
  for (auto _ : state) benchmark::DoNotOptimize(Fonts().TextWidth(kWindowFont, text));
}
BENCHMARK(BM_MeasureCachedText);

void BM_DrawNewText(benchmark::State& state) {
  TSurface surface(800, 600);
  int n = 0;
  for (auto _ : state) {
    // A score that changes every time: rendered afresh (and later evicted).
    Fonts().DrawText(surface, kWindowFont, 300, 260, RGB(255, 255, 255), std::to_string(1000000 + n++));
    benchmark::DoNotOptimize(surface.Data());
  }
}
BENCHMARK(BM_DrawNewText);

}  // namespace

BENCHMARK_MAIN();
