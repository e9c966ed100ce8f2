#!/usr/bin/env bash
# What the launcher's start leaves out, seen in the files it opens (strace):
# - the input method: neither the display's opening nor the pointer entering
#   the main window opens one (no Compose table is read); the first window
#   that takes text does, in the user's locale;
# - libXrandr, which FLTK loads as it opens the display.
#
# Usage: put_off.sh TARVO_BINARY   (run under xvfb-run)
set -euo pipefail

tarvo=$(realpath "$1")
# shellcheck source=tests/desktop/common.sh
source "$(dirname "$0")/common.sh"
require_tools strace pgrep
locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8' || { echo "put_off: the ja_JP.UTF-8 locale is missing" >&2; exit 2; }
# Without the library on the system its absence from the log proves nothing.
compgen -G '/usr/lib/*/libXrandr.so.2' >/dev/null || { echo "put_off: libXrandr.so.2 is not installed" >&2; exit 2; }

case_name=start
dir=$work/launcher
mkdir -p "$dir" "$work/home"
cp "$tarvo" "$dir/tarvo"
printf 'One=1\r\n|/bin/true|\r\n' >"$dir/ITEMS.PRG"
printf '[Language]\r\nJapanese=0\r\nEnglish=1\r\n' >"$dir/tarvo.INI"
log=$dir/opened.log

# Xlib's own input method (no server) in a Japanese UTF-8 locale, which reads
# that locale's Compose table as it opens; a home of its own holds no
# ~/.XCompose. The launcher is strace's child.
(cd "$dir" && exec env LC_ALL=ja_JP.UTF-8 XMODIFIERS=@im=none HOME="$work/home" \
  strace -ttt -e trace=open,openat -o "$log" ./tarvo ITEMS.PRG /C) >"$dir/tarvo.log" 2>&1 &
tracer=$!
traced() { pid=$(pgrep -P "$tracer" -x tarvo); }

# A file whose line holds $2 opened at or after the time $1 (seconds since
# the epoch); looked at anew on every try.
opened_since() { awk -v t="$1" -v text="$2" '$1 >= t && index($0, text)' "$log" | grep -q .; }

if wait_until 10 traced && wait_until 30 shows "Tarvo (Main)"; then
  main=$(window_named "Tarvo (Main)")
  # FLTK tries for an input method whenever the pointer enters its window.
  xdotool mousemove --sync --window "$main" 100 100
  xdotool windowfocus --sync "$main"
  xdotool key alt+o l
  if wait_until 20 shows "Tarvo (Set Launcher)"; then
    editor=$(window_named "Tarvo (Set Launcher)")
    asked=$(date +%s.%N)
    # New, by mouse: the item dialog takes text.
    xdotool mousemove --sync --window "$editor" 260 30 click 1
    wait_until 20 shows "Tarvo (Edit)" || fail "no item dialog after a click on New"
    wait_until 20 opened_since "$asked" '/ja_JP.UTF-8/Compose"' ||
      fail "the item dialog opened no input method in the user's locale (no ja_JP.UTF-8 Compose table read)"
    early=$(awk -v t="$asked" '$1 < t && /compose\.dir|\/Compose"|\.XCompose/' "$log" | head -n 3)
    [[ -z $early ]] || fail "an input method was opened before a window took text: $early"
  else
    fail "no set editor"
  fi
else
  abandon "no main window" "$dir/tarvo.log"
fi
loaded=$(grep libXrandr "$log" || true)
[[ -z $loaded ]] || fail "libXrandr was loaded: $loaded"

kill "$pid" 2>/dev/null || true
wait "$tracer" 2>/dev/null || true
pid=
finish
