#!/usr/bin/env bash
# Plays the real program in a real X window, as a player would, with key
# presses sent through the X server (xdotool) and screenshots of the window
# (ImageMagick). From a fresh copy of the game folder (no saves): the main menu
# appears; the options are changed (text field, music, sound) and left; a game
# is started, the ship flown and fired, paused and resumed; Esc and Yes leave
# the game; Esc and Y quit. The program must exit with status 0 and leave the
# options and the high-score table it was given in Data/Save.
#
# Screenshots are judged loosely: regions, brightness and whether two pictures
# differ, never exact pixels.
#
# Usage: play_in_window.sh <game folder>   (uses $DISPLAY, or starts Xvfb)
# Exit status 77 (skipped) when a needed tool is missing.
set -euo pipefail

game_src=${1:?usage: play_in_window.sh <game folder>}
game_src=$(cd "$game_src" && pwd)
# shellcheck source=window_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
require_tools xdotool import convert compare timeout
[ -x "$game_src/selvira" ] || { echo "no program in $game_src"; exit 1; }
[ -f "$game_src/Data/Res/Res1.dxg" ] || { echo "no game data in $game_src (build game_data)"; exit 1; }

work=$(mktemp -d /tmp/selvira-e2e.XXXXXX)
pid=""
cleanup() {
  local rc=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] || [ -n "${SELVIRA_E2E_KEEP:-}" ]; then
    echo "--- program output:"; cat "$work/game/output.txt" 2>/dev/null | grep -v '^ALSA' || true
    echo "--- screenshots kept in $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

use_or_start_display

# A fresh game folder: the program and its data, no saves.
mkdir "$work/game"
cp -r "$game_src"/. "$work/game"/
rm -rf "$work/game/Data/Save" "$work/game/play.url" "$work/game/moregames.url" "$work/game/fscommand"

cd "$work/game"
# The pointer starts off the window: where it first enters, it selects.
xdotool mousemove 1000 740
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./selvira >output.txt 2>&1 &
pid=$!

wait_for_window

step "main menu"
sleep 1.5
shot menu
[ "$(brightness menu 0 0 800 600)" -ge 8 ] || fail "the menu is black"
# The six buttons at x 205: each box carries a lit caption; the selected first
# button is drawn in its active colours, unlike the second.
for i in 0 1 2 3 4 5; do
  y=${menu_button_ys[$i]}
  g=$(max_grey menu 205 "$y" 280 40)
  [ "$g" -ge 120 ] || fail "main menu button $((i + 1)) at y $y shows no caption (brightest $g)"
done
[ "$(diff_pct menu menu 205 156 280 40)" -eq 0 ] || fail "screenshot comparison is broken"
select_first_menu_button menu
# The logo at the top left is on the sky.
[ "$(max_grey menu 10 25 520 85)" -ge 120 ] || fail "no logo at the top left"

step "options"
key Down Return
sleep 0.4
shot options1
[ "$(diff_pct menu options1 20 113 560 380)" -ge 10 ] || fail "the options panel did not appear"
# Back is selected; Up to the text field, edit it, then sound and music off.
key Up Return
key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 80 "Pilot7"; sleep 0.15
key Return
key Up Return   # sound off
key Up Return   # music off
sleep 0.4
shot options2
[ "$(diff_pct options1 options2 194 296 180 32)" -ge 3 ] || fail "the music indicator did not change"
[ "$(diff_pct options1 options2 194 366 180 32)" -ge 3 ] || fail "the sound indicator did not change"
[ "$(diff_pct options1 options2 291 422 280 40)" -ge 2 ] || fail "the options text did not change"
key Escape
sleep 0.4
shot menu2
[ "$(diff_pct menu menu2 20 113 560 380)" -le 25 ] || fail "Esc did not return to the main menu"

step "a game"
key Up Return
sleep 2.6   # the level banner
xdotool keydown space
for k in Up Down Right Up Left Down; do
  alive; xdotool keydown "$k"; sleep 0.7; xdotool keyup "$k"
done
shot play1
sleep 0.3
shot play2
[ "$(brightness play1 0 0 800 75)" -ge 8 ] || fail "no panel bar at the top during play"
[ "$(diff_pct menu play1 0 0 800 600)" -ge 20 ] || fail "the game screen looks like the menu"
[ "$(diff_pct play1 play2 0 75 800 525)" -ge 1 ] || fail "nothing moves during play"

step "pause and resume"
key p
sleep 0.5
shot pause1
sleep 0.8
shot pause2
[ "$(diff_pct pause1 pause2 0 75 800 525)" -eq 0 ] || fail "the scene moves while paused"
[ "$(diff_pct play2 pause1 300 270 200 60)" -ge 2 ] || fail "no pause text"
key p
for k in Up Down; do
  alive; xdotool keydown "$k"; sleep 0.8; xdotool keyup "$k"
done
shot play3
sleep 0.3
shot play4
[ "$(diff_pct play3 play4 0 75 800 525)" -ge 1 ] || fail "the game did not resume"
xdotool keyup space

step "leave the game"
esc_then_yes play4 leave
sleep 1.0
shot after
named=""
if [ "$(diff_pct menu after 10 25 520 85)" -gt 10 ]; then
  # Not the menu: the score made the table and the name entry is open.
  step "name entry"
  key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 80 "Robo"; sleep 0.15
  key Return   # the offer to send the result online
  key n        # no: the high-score screen
  sleep 0.4
  key Escape   # back to the main menu
  sleep 0.4
  named=Robo
  shot after
  [ "$(diff_pct menu after 10 25 520 85)" -le 10 ] || fail "did not get back to the main menu"
fi

step "quit"
quit_from_menu after

step "saved files"
opts=Data/Save/options hs=Data/Save/hs
[ -f "$opts" ] && [ -f "$hs" ] || fail "Data/Save/options or Data/Save/hs missing"
mapfile -t o < <(tr -d '\r' <"$opts")
[ "${#o[@]}" -eq 5 ] || fail "options has ${#o[@]} lines"
[ "$(grep -c $'\r$' "$opts")" -eq 5 ] || fail "options lines do not end in CR LF"
[ "${o[0]}" = 0 ] && [ "${o[1]}" = 0 ] && [ "${o[2]}" = 0 ] ||
  fail "options flags are ${o[0]} ${o[1]} ${o[2]}, want window 0, music 0, sound 0"
[ "${o[3]}" = Pilot7 ] || fail "options text is '${o[3]}', want Pilot7"
mapfile -t h < <(tr -d '\r' <"$hs")
[ "${#h[@]}" -eq 20 ] || fail "hs has ${#h[@]} lines"
names=() scores=()
for i in $(seq 0 9); do names+=("${h[$((2 * i))]}"); scores+=("${h[$((2 * i + 1))]}"); done
for i in $(seq 1 9); do
  [ "${scores[$i]}" -le "${scores[$((i - 1))]}" ] || fail "hs is not sorted: ${scores[*]}"
done
if [ -n "$named" ]; then
  printf '%s\n' "${names[@]}" | grep -qx "$named" || fail "the entered name is not in hs: ${names[*]}"
else
  [ "${names[*]}" = "Rida Rida Rida Rida Rida Rida Rida Rida Rida Rida" ] &&
    [ "${scores[*]}" = "3000 2700 2400 2100 1800 1500 1200 900 600 300" ] ||
    fail "hs is not the default table: ${names[*]} / ${scores[*]}"
fi
# The checksum in line 5 belongs to the saved table.
fold() { echo $(( ($1 + $2) % 224 + 32 )); }
L=0
for n in "${names[@]}"; do [ "${#n}" -gt "$L" ] && L=${#n}; done
sum=(); for ((j = 0; j < L; j++)); do sum+=(32); done
for i in $(seq 0 9); do
  mapfile -t nb < <(printf '%s' "${names[$i]}" | od -An -v -tu1 | tr -s ' ' '\n' | grep .)
  for ((j = 0; j < ${#nb[@]}; j++)); do sum[$j]=$(fold "${sum[$j]}" "${nb[$j]}"); done
  d=${scores[$i]}
  for ((j = 0; j < ${#d} && j < L; j++)); do sum[$j]=$(fold "${sum[$j]}" "$(printf '%d' "'${d:$j:1}")"); done
done
mapfile -t stored < <(printf '%s' "${o[4]}" | od -An -v -tu1 | tr -s ' ' '\n' | grep .)
[ "${stored[*]}" = "${sum[*]}" ] || fail "options checksum ${stored[*]} does not match the table (${sum[*]})"

echo "PASS"
