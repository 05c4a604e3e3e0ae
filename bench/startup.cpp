// Start-up of a fresh process up to its first presented frame, and its peak
// memory. Each iteration starts this program again as a child ("--child"),
// which does what the game does at start (pictures, sounds, saves, display,
// the menu) in the game folder, runs frames until one is presented, reports
// the time of each phase since its exec and exits; the parent takes the
// child's peak resident set from the kernel.
//
// The child uses the headless window, so window-system costs are left out
// (bench/measure.sh measures those against a real X server). Counters are
// milliseconds since the exec: to_main (loader and static set-up), archives,
// sounds, saves, display, menu, first_frame (the whole start); cpu_ms, the CPU
// time the child used in all (the wall times stretch on a busy machine, this
// does not); and the peak resident set in MiB. goal_pct is first_frame
// against 100 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/SdlFonts.h"
#include "shell/MForm.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A sound device that takes every wave and plays nothing.
class TSilentAudio final : public IAudio {
 public:
  bool Available() const override { return true; }
  int LoadWave(const uint8_t*, size_t size) override { return size > 0 ? Next_++ : -1; }
  void FreeWave(int) override {}
  int Play(int, bool) override { return -1; }
  void Stop(int) override {}
  bool IsPlaying(int) override { return false; }
  int MusicLoad(const std::string& path) override { return fs::exists(path) ? 1 : 0; }
  void MusicPlay(int) override {}
  void MusicFree(int) override {}

 private:
  int Next_ = 0;
};

const int kPhases = 7;
const char* const kPhaseNames[kPhases] = {"to_main", "archives", "sounds", "saves", "display", "menu", "first_frame"};

// The child: the game's start-up, timed since the parent's exec.
int Child(int64_t execNs) {
  double at[kPhases];
  auto mark = [&](int i) { at[i] = double(NowNs() - execNs) / 1e6; };
  mark(0);
  if (chdir(SELVIRA_GAME_DIR) != 0) return 2;
  THeadlessPlatform headless;
  headless.Video.KeepPresented = false;  // the peak is the game's, not copies kept for tests
  TSdlFonts fonts("fonts.conf");
  TSilentAudio audio;
  headless.Platform.Fonts = &fonts;
  headless.Platform.Audio = &audio;
  TMForm form(headless.Platform);
  form.MDXImageList1.LoadArchive("Data/Res/Res1.dxg");
  form.MDXImageList2.LoadArchive("Data/Res/Res2.dxg");
  mark(1);
  form.LoadSoundArchive();
  mark(2);
  form.LoadSaveFiles();
  mark(3);
  form.ApplyDisplayMode();
  mark(4);
  form.Screen.CurrentScreen = TScreen::None;
  form.CreateMenuBackground();
  form.ShowMainMenu(1, 1, true);
  form.MDXTimer.Loaded();
  mark(5);
  for (int i = 0; i < 100 && headless.Video.PresentCount == 0; ++i) {
    headless.Clock.Advance(16);
    form.PumpFrame();
  }
  mark(6);
  if (headless.Video.PresentCount == 0) return 3;
  for (double v : at) std::printf("%.3f ", v);
  std::printf("\n");
  return 0;
}

std::string SelfPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  if (!fs::exists(fs::path(SELVIRA_GAME_DIR) / "Data" / "Res" / "Res2.dxg")) {
    state.SkipWithError("the game data is not built (target game_data)");
    return;
  }
  const std::string self = SelfPath();
  double sum[kPhases] = {};
  double cpuMs = 0;
  long maxRssKiB = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    const int64_t start = NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      const std::string ns = std::to_string(start);
      execl(self.c_str(), self.c_str(), "--child", ns.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the child failed");
      return;
    }
    double at[kPhases] = {};
    const char* p = text.c_str();
    for (double& v : at) {
      char* end = nullptr;
      v = std::strtod(p, &end);
      p = end;
    }
    state.SetIterationTime(at[kPhases - 1] / 1000.0);
    for (int i = 0; i < kPhases; ++i) sum[i] += at[i];
    maxRssKiB = std::max(maxRssKiB, usage.ru_maxrss);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    cpuMs += ms(usage.ru_utime) + ms(usage.ru_stime);
  }
  const double n = double(state.iterations());
  for (int i = 0; i < kPhases; ++i) state.counters[std::string(kPhaseNames[i]) + "_ms"] = sum[i] / n;
  state.counters["cpu_ms"] = cpuMs / n;
  state.counters["peak_rss_MiB"] = double(maxRssKiB) / 1024.0;
  state.counters["goal_pct"] = 100.0 * sum[kPhases - 1] / n / 100.0;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace selvira

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
    return selvira::Child(std::strtoll(argv[2], nullptr, 10));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
