#!/usr/bin/env bash
# Whole-process figures of the real program on its own virtual X server:
#   - time from exec to the first non-black pixel on the screen, beside the
#     same time for an empty SDL program that opens a window (the baseline),
#   - 20 s on the main menu and 20 s in play (fire held, the ship sweeping up
#     and down): CPU as a percentage of one core (utime + stime from /proc),
#     frames per second (X Damage batches on the window),
#   - peak resident memory (VmHWM).
#
# Usage: bench/measure.sh [game folder] [seconds per phase]
#        (defaults: build/game, 20). Needs Xvfb, xdotool, ImageMagick, a C
#        compiler and libX11.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game_src=$(cd "${1:-$here/../build/game}" && pwd)
seconds=${2:-20}
for tool in Xvfb xdotool import convert cc; do command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }; done

work=$(mktemp -d /tmp/selvira-measure.XXXXXX)
pid="" xvfb_pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; sleep 0.5; kill -9 "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "${SELVIRA_MEASURE_KEEP:-}" ]; then echo "screenshots kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

cc -O2 "$here/xwatch.c" -o "$work/xwatch" -lX11 -ldl
# shellcheck disable=SC2046
cc -O2 "$here/empty_window.c" -o "$work/empty_window" $(sdl2-config --cflags --libs)

Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

mkdir "$work/game"
cp -r "$game_src"/. "$work/game"/
rm -rf "$work/game/Data/Save"
cd "$work/game"

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# CPU percent of one core (the game's, and the X server's for showing its
# frames) and frames per second over one phase. The count is of updates that
# reach the window (X Damage): a frame that changes nothing sends none, and a
# frame presented as several rectangles may count once per rectangle, so on a
# still screen it is no frame rate.
phase() {
  local t0 c0 x0 fps c1 x1 t1
  t0=$(date +%s.%N); c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb_pid")
  fps=$("$work/xwatch" frames "$win" "$seconds")
  c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s.%N)
  awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v fps="$fps" -v name="$1" \
    'BEGIN { printf "%-5s CPU %5.1f %% of a core (X server %4.1f %%), %s frames/s\n", name, 100 * c / hz / (t1 - t0), 100 * x / hz / (t1 - t0), fps }'
}

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The baseline first, on the same server, then the game. The first client of
# a fresh server pays for the server's own set-up: run the baseline twice and
# keep the second.
for _ in 1 2; do
  read -r pid base_ms < <("$work/xwatch" first "$work/empty_window" 2>/dev/null)
  kill "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  sleep 0.5
done
read -r pid first_ms < <("$work/xwatch" first ./selvira 2>"$work/output.txt")
awk -v g="$first_ms" -v b="$base_ms" \
  'BEGIN { printf "exec to first non-black frame: %s ms (an empty SDL window: %s ms; %.2f times that)\n", g, b, g / b }'
win=""
for _ in $(seq 50); do
  win=$(xdotool search --onlyvisible --name '^Selvira$' 2>/dev/null | tail -1) || true
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; exit 1; }
xdotool windowfocus "$win" 2>/dev/null || true
sleep 2
phase menu

# A game: find the selected main-menu button (the one drawn bluer than the
# others; the pointer may have selected one as the window opened), go up to
# the first and press Enter.
import -window "$win" "$work/menu.png"
best=-999 selected=1
ys=(156 205 260 311 358 404)
for i in 0 1 2 3 4 5; do
  v=$(convert "$work/menu.png" -crop "280x40+205+${ys[$i]}" +repage -scale '1x1!' -format '%[fx:int(255*(b-r))]' info:)
  if [ "$v" -gt "$best" ]; then best=$v; selected=$((i + 1)); fi
done
for ((i = selected; i > 1; i--)); do xdotool key Up; sleep 0.1; done
xdotool key Return
xdotool keydown space
sleep 2.5   # the level banner
# While the phase runs: the ship sweeps up and down, and every two seconds a
# look at the top bar (the logo on the menu, the panel bar in play) tells
# whether the game is still on; a lost game ends the play phase early in
# effect, and the count below says so.
(
  end=$((SECONDS + seconds))
  n=0 on=0
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool keydown Up; sleep 0.5; xdotool keyup Up
    xdotool keydown Down; sleep 0.5; xdotool keyup Down
    sleep 1
    import -window "$win" -crop 800x75+0+0 +repage "$work/top.png" 2>/dev/null || continue
    d=$(compare -metric AE -fuzz 12% "$work/menu.png[800x75+0+0]" "$work/top.png" null: 2>&1 || true)
    n=$((n + 1))
    [ "$(awk '{ printf "%d", $1 }' <<<"$d")" -gt 6000 ] && on=$((on + 1))
  done
  echo "$on $n" >"$work/inplay"
) &
sweep=$!
phase play
wait "$sweep" 2>/dev/null || true
xdotool keyup space
read -r on n <"$work/inplay" || true
echo "      in a game at ${on:-?} of ${n:-?} looks (every 2 s)"
echo "peak resident memory: $(awk '/VmHWM/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$pid/status")"
echo "load average during the run: $(cut -d' ' -f1-3 /proc/loadavg)"
kill "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
pid=""
