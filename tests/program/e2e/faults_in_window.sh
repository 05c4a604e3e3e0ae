#!/usr/bin/env bash
# The real program against the faults a player's machine can throw at it:
#   - no display: the program ends at once with "no display" (never runs unseen);
#   - a named pipe in place of a save, a music module, online.conf, the
#     settings (selvira.conf, gamecontrollerdb.txt) or an
#     archive: the start neither hangs nor ignores SIGTERM; an archive is
#     refused naming the file, the rest are taken as missing;
#   - SIGTERM at once after the start;
#   - an exit save that fails (Data/Save a file; strace-injected failures of
#     each rename and fsync, a full disk at each write): one line on stderr
#     naming the file, exit status 1;
#   - a kill while each rename of the exit save hangs (strace delays it);
# and after every fault the next start shows the old or the new high-score
# table, never the default one.
#
# Usage: faults_in_window.sh <game folder>   (uses $DISPLAY, or starts Xvfb)
# Exit status 77 (skipped) when a needed tool is missing.
set -euo pipefail

game_src=${1:?usage: faults_in_window.sh <game folder>}
game_src=$(cd "$game_src" && pwd)
# shellcheck source=window_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
require_tools xdotool timeout strace mkfifo
[ -x "$game_src/selvira" ] || { echo "no program in $game_src"; exit 1; }
[ -f "$game_src/Data/Res/Res1.dxg" ] || { echo "no game data in $game_src (build game_data)"; exit 1; }

work=$(mktemp -d /tmp/selvira-faults.XXXXXX)
pid=""
game_pid=""
cleanup() {
  local rc=$?
  # The program first: a tracee whose strace is killed would run on.
  for p in "$game_pid" $( [ -n "$pid" ] && ps -o pid= --ppid "$pid" || true) "$pid"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill -9 "$p" 2>/dev/null || true; fi
  done
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] || [ -n "${SELVIRA_E2E_KEEP:-}" ]; then
    echo "--- last program output:"; grep -v '^ALSA' "$work/game/output.txt" 2>/dev/null || true
    echo "--- kept in $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

use_or_start_display
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset SDL_VIDEODRIVER

faults=0 kept=0

fresh_game() {
  rm -rf "$work/game"
  mkdir "$work/game"
  cp -r "$game_src"/. "$work/game"/
  rm -rf "$work/game/Data/Save" "$work/game/play.url" "$work/game/moregames.url" "$work/game/fscommand"
  mkdir -p "$work/game/Data/Save"
}

# An old pair the game accepts: ten entries, the first with a name longer than
# the game's entry allows (as if edited together with its checksum), so the
# game, which cuts it to 12 characters, always saves a table of its own.
names=("Commander_Long_Name" Ace Bolt Comet Dart Echo Flare Gale Halo Ion)
scores=(9000 8000 7000 6000 5000 4000 3000 2000 1000 500)
write_old_pair() {
  local len=0 i j k c n digits s=() out=""
  for n in "${names[@]}"; do [ "${#n}" -gt "$len" ] && len=${#n}; done
  for ((j = 0; j < len; j++)); do s[j]=32; done
  for ((i = 0; i < 10; i++)); do
    n=${names[$i]}
    for ((j = 0; j < ${#n}; j++)); do
      c=$(printf '%d' "'${n:j:1}")
      s[j]=$(( (s[j] + c) % 224 + 32 ))
    done
    digits=${scores[$i]}
    for ((k = 0; k < ${#digits} && k < len; k++)); do
      c=$(printf '%d' "'${digits:k:1}")
      s[k]=$(( (s[k] + c) % 224 + 32 ))
    done
  done
  : >Data/Save/hs
  for ((i = 0; i < 10; i++)); do printf '%s\r\n%s\r\n' "${names[$i]}" "${scores[$i]}" >>Data/Save/hs; done
  printf '0\r\n1\r\n1\r\nPilot\r\n' >Data/Save/options
  for ((j = 0; j < len; j++)); do out+=$(printf '\\%03o' "${s[j]}"); done
  printf "$out"'\r\n' >>Data/Save/options
}

# Starts the program (optionally under a wrapper such as strace) in the game
# folder; pid is what was started, game_pid the program itself.
start() {
  : >output.txt
  "$@" ./selvira >>output.txt 2>&1 &
  pid=$!
  game_pid=$pid
  if [ "$1" = strace ]; then
    for _ in $(seq 50); do
      # The child that runs the program (strace forks short-lived probes of its own first).
      game_pid=$(ps -o pid=,comm= --ppid "$pid" | awk '$2 == "selvira" { print $1; exit }') || true
      [ -n "$game_pid" ] && break
      sleep 0.1
    done
  fi
}

# SIGTERM: the program saves and ends; its exit status in exit_status (strace
# ends with its tracee's status). The save flushes each file to disk, which
# on a busy disk can take seconds.
terminate() {
  kill -TERM "$game_pid" 2>/dev/null || true
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    ps -L -o pid,lwp,stat,wchan:32,args -p "$game_pid" "$pid" || true
    fail "the program did not end within 30 s of SIGTERM"
  fi
  exit_status=0
  wait "$pid" || exit_status=$?
  pid=""
}

# The start after a fault: the window comes, the program ends on SIGTERM with
# status 0, and the table it saves is the old or the new one: the first entry
# is the long name (cut or not), and none is the default "Rida".
next_start_keeps_the_table() {
  local what=$1
  rm -f output.txt
  start env
  wait_for_window
  terminate
  [ "$exit_status" -eq 0 ] || fail "$what: the next start ended with status $exit_status"
  head -1 Data/Save/hs | grep -q '^Commander_Lo' || fail "$what: the table was lost: $(head -2 Data/Save/hs | tr '\r\n' '  ')"
  grep -q '^Rida' Data/Save/hs && fail "$what: the default table came back"
  kept=$((kept + 1))
  echo "   $what: table kept"
}

step "no display: the program ends at once and says so"
fresh_game
cd "$work/game"
for display in "" ":4711"; do
  rc=0
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY="$display" timeout 20 ./selvira >output.txt 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || fail "DISPLAY='$display': exit status $rc (124: still running after 20 s)"
  grep -q "no display" output.txt || fail "DISPLAY='$display': no 'no display' in: $(cat output.txt)"
done

step "SIGTERM at once after the start ends the program"
for delay in 0.05 0.3 1; do
  start env
  sleep "$delay"
  terminate
  echo "   SIGTERM after $delay s: exit status $exit_status"
done

step "pipes in place of data files"
for file in Data/Save/hs Data/Save/options Data/Music/Menu.xm Data/online.conf selvira.conf gamecontrollerdb.txt; do
  fresh_game
  cd "$work/game"
  rm -f "$file"
  mkfifo "$file"
  start env
  wait_for_window
  terminate
  [ "$exit_status" -eq 0 ] || fail "$file as a pipe: exit status $exit_status"
  case $file in
    *.xm) grep -q "music module .*/$file cannot be loaded" output.txt || fail "$file: no warning naming it" ;;
    selvira.conf | gamecontrollerdb.txt) grep -q "^selvira: .*/$file: .*not a regular file" output.txt || fail "$file: no warning naming it" ;;
  esac
  case $file in
    Data/Save/*) [ -f "$file" ] && [ ! -p "$file" ] || fail "$file: the exit save did not replace the pipe" ;;
  esac
  echo "   $file as a pipe: started, ended on SIGTERM"
done
for file in Data/Res/Res1.dxg Data/Res/Sounds.dxw; do
  fresh_game
  cd "$work/game"
  rm -f "$file"
  mkfifo "$file"
  rc=0
  timeout 20 ./selvira >output.txt 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || fail "$file as a pipe: exit status $rc (124: hung)"
  grep -q "$file" output.txt || fail "$file as a pipe: the refusal does not name it: $(cat output.txt)"
  echo "   $file as a pipe: refused: $(grep selvira: output.txt | head -1)"
  # And with SIGTERM while the start meets the pipe.
  start env
  sleep 0.2
  terminate
done

step "an exit save that cannot be written is reported"
fresh_game
cd "$work/game"
rm -rf Data/Save
echo "not a folder" >Data/Save
start env
wait_for_window
terminate
[ "$exit_status" -eq 1 ] || fail "Data/Save a file: exit status $exit_status"
grep -q "^selvira: saving the options and the high-score table failed: .*Data/Save" output.txt || fail "Data/Save a file: no line naming it: $(cat output.txt)"
echo "   $(grep '^selvira: ' output.txt | head -1)"
faults=$((faults + 1))

step "strace-injected failures and kills during the exit save"
# strace follows the main thread only (no -f): the save runs there, and a
# traced thread that ends late can keep strace -f waiting after the program
# has ended. The exit save makes three renames (the journal, then the two files) and
# five fsyncs (two files, the journal, the folder twice). A fault that passes
# is met by the exit's second try (status 0); one that lasts is reported.
inject() {  # inject SYSCALL FAULT EXPECTED-STATUS [STRACE-ARGS...]
  local call=$1 fault=$2 expected=$3 label="$1 $2"
  shift 3
  [ $# -gt 0 ] && label+=" on ${!###*/}"
  fresh_game
  cd "$work/game"
  write_old_pair
  start strace -qq -o /dev/null "$@" -e trace="$call" -e inject="$call:$fault"
  wait_for_window
  terminate
  faults=$((faults + 1))
  [ "$exit_status" -eq "$expected" ] || fail "$call $fault: exit status $exit_status, expected $expected"
  if [ "$expected" -ne 0 ]; then
    grep -q '^selvira: saving the options and the high-score table failed: .*Data/Save' output.txt ||
      fail "$call $fault: no line naming the file: $(cat output.txt)"
  fi
  cp output.txt fault-output.txt
  next_start_keeps_the_table "$label"
}
for when in 1 2 3; do
  inject rename "error=EIO:when=$when" 0
  inject rename "error=EIO:when=$when+" 1
done
for when in 1 2 3 4 5; do inject fsync "error=EIO:when=$when+" 1; done
# A full disk while each new file is written.
for file in options.new hs.new options.journal.tmp; do
  inject write "error=ENOSPC" 1 -P "$work/game/Data/Save/$file"
  grep -q "Data/Save/$file: No space left on device" fault-output.txt || fail "full disk at $file: not named"
done

# A kill while a rename hangs: strace holds the n-th rename for 5 s.
for when in 1 2 3; do
  fresh_game
  cd "$work/game"
  write_old_pair
  start strace -qq -o /dev/null -e trace=rename -e inject="rename:delay_enter=5000000:when=$when"
  wait_for_window
  kill -TERM "$game_pid"
  sleep 1.5
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  faults=$((faults + 1))
  next_start_keeps_the_table "kill during rename $when"
done

echo "faults injected: $faults; tables kept: $kept"
echo "PASS"
