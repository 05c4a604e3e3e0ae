# Helpers for the tests that drive the real program in a real X window:
# sourced by play_in_window.sh and tests/program/install/install_and_play.sh.
#
# The caller sets `work` (a scratch folder for screenshots) and, once the
# program runs, `pid`; `win` is set by wait_for_window. Screenshots are judged
# loosely: regions, brightness and whether two pictures differ, never exact pixels.

fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== $*"; }

# Exit 77 (skipped) unless every named tool is there.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# Uses $DISPLAY, or starts an Xvfb of its own (its process id in xvfb_pid).
xvfb_pid=""
use_or_start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null || { echo "skipped: no DISPLAY and no Xvfb"; exit 77; }
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
}

# Waits for the program's 800x600 window captioned Selvira, then moves it to
# the top left corner and gives it the keyboard focus (the game pauses
# without it). The program may open and replace its window while it chooses
# a renderer: wait for one that stays.
win=""
wait_for_window() {
  local w geo alive_now
  WIDTH=0 HEIGHT=0
  for _ in $(seq 300); do
    alive_now=$(kill -0 "$pid" 2>/dev/null && echo yes || echo no)
    [ "$alive_now" = yes ] || fail "the program ended before its window appeared"
    w=$(xdotool search --onlyvisible --name '^Selvira$' 2>/dev/null | tail -1) || true
    if [ -n "$w" ] && geo=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null); then
      eval "$geo"
      if [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ]; then
        sleep 0.3
        xdotool getwindowgeometry "$w" >/dev/null 2>&1 && { win=$w; break; }
      fi
    fi
    sleep 0.2
  done
  [ -n "$win" ] || fail "no 800x600 window captioned Selvira within 60 s (last: ${WIDTH}x${HEIGHT})"
  # The pointer selects the button it rests on. The window goes to the top left
  # corner and the pointer below it, or, where the X server will not move the
  # pointer, the pointer stays at the screen centre, right of the main menu's
  # buttons.
  xdotool windowmove --sync "$win" 0 0 2>/dev/null || xdotool windowmove "$win" 0 0
  xdotool mousemove 1000 740
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
}

# Waits up to 10 s for the program to end; its exit status in exit_status.
wait_for_exit() {
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end within 10 s"
  exit_status=0
  wait "$pid" || exit_status=$?
  pid=""
}

alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended early"; }
shot() { alive; import -window "$win" "$work/$1.png"; }
key() { alive; xdotool key --delay 60 "$@"; sleep 0.15; }
# Mean of a region per channel, 0..255: "r g b".
mean_rgb() {
  convert "$work/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -scale '1x1!' \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]\n' info:
}
# Brightest grey level of a region, 0..255.
max_grey() {
  convert "$work/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray \
    -format '%[fx:int(255*maxima+0.5)]\n' info:
}
# Percent of the region's pixels that differ by more than 12 % between two shots.
diff_pct() {
  local a=$1 b=$2 x=$3 y=$4 w=$5 h=$6 n
  n=$(compare -metric AE -fuzz 12% "$work/$a.png[${w}x${h}+${x}+${y}]" "$work/$b.png[${w}x${h}+${x}+${y}]" null: 2>&1 || true)
  # ImageMagick may print the count as 1.2e+05.
  awk -v n="${n%% *}" -v a="$((w * h))" 'BEGIN { printf "%d\n", n * 100 / a }'
}
brightness() { local r g b; read -r r g b < <(mean_rgb "$@"); echo $(( (r + g + b) / 3 )); }

# On the main menu (its screenshot named $1): exactly one button is drawn in
# the active colours, bluer than the rest: the selected one (the first, unless
# the pointer rested on another as the window opened). Up from there reaches
# the first; the screenshot is taken again.
menu_button_ys=(156 205 260 311 358 404)
select_first_menu_button() {
  local name=$1 selected=0 best=-999 second=-999 i r g b v
  for i in 0 1 2 3 4 5; do
    read -r r g b < <(mean_rgb "$name" 205 "${menu_button_ys[$i]}" 280 40)
    v=$((b - r))
    if [ "$v" -gt "$best" ]; then second=$best; best=$v; selected=$((i + 1));
    elif [ "$v" -gt "$second" ]; then second=$v; fi
  done
  [ $((best - second)) -ge 20 ] || fail "no button stands out as selected (blue excess $best against $second)"
  echo "button $selected is selected"
  for ((i = selected; i > 1; i--)); do key Up; done
  sleep 0.3
  shot "$name"
  read -r r g b < <(mean_rgb "$name" 205 156 280 40)
  [ $((b - r)) -ge $((best - 10)) ] || fail "Up did not move the selection to the first button"
}

# Esc opens the question window (the shot $2 must differ from $1 where the
# window stands), and Y answers it.
esc_then_yes() {
  key Escape
  sleep 0.4
  shot "$2"
  [ "$(diff_pct "$1" "$2" 210 200 380 200)" -ge 20 ] || fail "Esc opened no window over $1"
  key y
}

# On the main menu (last shot $1): Esc and Y quit; the exit status must be 0.
quit_from_menu() {
  esc_then_yes "$1" quit
  wait_for_exit
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
}
