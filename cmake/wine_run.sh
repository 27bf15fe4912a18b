#!/bin/sh
# wine_run.sh PREFIX PROGRAM [ARGUMENTS...]
#
# Runs a Windows program of the cross build under Wine, in the Wine prefix PREFIX (the build
# directory's own, never one in the user's home). The prefix is made on first use, once, while
# other runs wait for it: quietly, without Wine's offers to install Mono and Gecko (the game
# needs neither), and without a display.
set -eu
prefix=$1
shift
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
# Debian 12's wine64 puts its loader in /usr/lib/wine/ only; the wine package adds /usr/bin/wine.
wine=$(command -v wine || command -v wine64 || ls /usr/lib/wine/wine64 /usr/lib/wine/wine 2>/dev/null | head -1)
WINEPREFIX=$prefix
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY

if [ ! -e "$prefix/.made" ]; then
  (
    flock 9
    if [ ! -e "$prefix/.made" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      wineserver=$(command -v wineserver ||
        ls /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver 2>/dev/null | head -1)
      "$wineserver" --wait
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
