#!/usr/bin/env bash
# Installs the game as a distribution would and plays the installed copy.
#
# 1. `cmake --install` into a staging prefix; the desktop entry and the
#    AppStream metainfo must validate. The prefix is then made read-only.
# 2. The installed program starts under X from an unrelated, empty working
#    directory, with HOME and the XDG folders in a scratch folder: the menu
#    shows, Enter starts a game, Esc and Y leave it, Esc and Y quit with exit
#    status 0. The options and the high scores must be under
#    $XDG_DATA_HOME/selvira/, and nothing may have changed in the prefix or
#    appeared in the working directory.
# 3. `cpack` builds the Debian package; its file list and its dependencies
#    (computed by dpkg-shlibdeps) are checked.
# 4. With SELVIRA_TEST_SYSTEM_INSTALL=1 (as root, on a machine without the
#    package): `apt-get install ./selvira_*.deb`, the program answers, and
#    `apt-get remove selvira` leaves none of the package's files behind.
#
# Usage: install_and_play.sh <build folder>   (uses $DISPLAY, or starts Xvfb)
# Exit status 77 (skipped) when a needed tool is missing.
set -euo pipefail

build=${1:?usage: install_and_play.sh <build folder>}
build=$(cd "$build" && pwd)
# shellcheck source=../e2e/window_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/window_lib.sh"
require_tools xdotool import convert compare cpack dpkg-deb
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (scripts/setup.sh installs desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli missing (scripts/setup.sh installs appstream)"

work=$(mktemp -d /tmp/selvira-install.XXXXXX)
prefix=$work/prefix
pid="" system_installed=""
cleanup() {
  local rc=$?
  if [ -n "$system_installed" ]; then apt-get remove -y selvira >/dev/null 2>&1 || true; fi
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  chmod -R u+w "$work" 2>/dev/null || true
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] || [ -n "${SELVIRA_E2E_KEEP:-}" ]; then
    echo "--- program output:"; grep -v '^ALSA' "$work/output.txt" 2>/dev/null || true
    echo "--- kept in $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

step "install into a staging prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
app=org.selvira.Selvira
want=(
  bin/selvira
  share/games/selvira/Data/Res/Res1.dxg share/games/selvira/Data/Res/Res2.dxg share/games/selvira/Data/Res/Sounds.dxw
  share/games/selvira/Data/Music/Menu.xm share/games/selvira/Data/Music/Race.xm share/games/selvira/fonts.conf
  "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml"
  share/man/man6/selvira.6 share/doc/selvira/LICENSE
)
for px in 16 22 24 32 48 64 128 256 512; do want+=("share/icons/hicolor/${px}x$px/apps/$app.png"); done
for f in "${want[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
[ ! -e "$prefix/share/games/selvira/Data/Save" ] || fail "a Save folder was installed"
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" || fail "the metainfo does not validate"
"$prefix/bin/selvira" --version | grep -q '^selvira [0-9]' || fail "--version"

# Read-only, and a fingerprint of every file to compare afterwards (root may
# write into a read-only tree, so the fingerprint is what proves it).
chmod -R a-w "$prefix"
fingerprint() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
fingerprint >"$work/before.txt"

step "the installed game, started from elsewhere"
use_or_start_display
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
export XDG_CACHE_HOME=$work/home/cache
mkdir -p "$HOME" "$work/elsewhere"
cd "$work/elsewhere"
xdotool mousemove 1000 740
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$prefix/bin/selvira" >"$work/output.txt" 2>&1 &
pid=$!
wait_for_window

sleep 1.5
shot menu
[ "$(brightness menu 0 0 800 600)" -ge 8 ] || fail "the menu is black"
select_first_menu_button menu
key Return
sleep 2.6   # the level banner
shot play
[ "$(brightness play 0 0 800 75)" -ge 8 ] || fail "no panel bar at the top: no game started"
[ "$(diff_pct menu play 0 0 800 600)" -ge 20 ] || fail "the game screen looks like the menu"
esc_then_yes play leave
sleep 1.0
shot back
[ "$(diff_pct menu back 10 25 520 85)" -le 10 ] || fail "Y did not lead back to the main menu"
quit_from_menu back

step "where the files went"
for f in options hs; do [ -s "$XDG_DATA_HOME/selvira/$f" ] || fail "no $f under \$XDG_DATA_HOME/selvira"; done
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files appeared in the working directory: $(ls -A "$work/elsewhere")"
fingerprint >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the installed tree changed"

step "the Debian package"
cd "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/selvira_*.deb)
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/files.txt"
for f in "${want[@]}"; do
  grep -qx "./usr/$f" "$work/files.txt" || fail "not in the package: /usr/$f"
done
! grep -q 'Data/Save' "$work/files.txt" || fail "the package holds a Save folder"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libxmp4 libcurl4 libfontconfig1 libc6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done

if [ "${SELVIRA_TEST_SYSTEM_INSTALL:-0}" = 1 ]; then
  step "apt-get install and remove"
  [ "$(id -u)" = 0 ] || fail "SELVIRA_TEST_SYSTEM_INSTALL=1 needs root"
  ! dpkg -s selvira >/dev/null 2>&1 || fail "selvira is already installed here; remove it first"
  system_installed=yes
  apt-get install -y -o DPkg::Lock::Timeout=900 "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
  [ "$(command -v selvira)" = /usr/bin/selvira ] || fail "no /usr/bin/selvira"
  selvira --version | grep -q '^selvira [0-9]' || fail "the installed program does not answer --version"
  mapfile -t owned < <(dpkg -L selvira)
  apt-get remove -y -o DPkg::Lock::Timeout=900 selvira >>"$work/apt.log" 2>&1 || fail "apt-get remove"
  system_installed=""
  for f in "${owned[@]}"; do
    [ -d "$f" ] || [ ! -e "$f" ] || fail "left behind after removal: $f"
  done
  [ ! -e /usr/share/games/selvira ] || fail "left behind after removal: /usr/share/games/selvira"
  ! dpkg -s selvira >/dev/null 2>&1 || fail "dpkg still knows selvira after removal"
fi
echo "PASS"
