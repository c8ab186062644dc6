#!/usr/bin/env bash
# Builds the library and shows one of its dialogs through the demo caller.
#   scripts/demo.sh [dialog]      (scripts/demo.sh list names them)
# On a display the dialog appears there; without one a private Xvfb is started,
# a screenshot is written to build/demo.png and the dialog is ended.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${KVDLG1_BUILD:-$ROOT/build}

"$HERE/build.sh" >/dev/null

headless=
[ -z "${DISPLAY:-}" ] && headless=1
. "$HERE/wine-env.sh"
kvdlg1_env_setup
trap kvdlg1_env_cleanup EXIT

catalogs=$(winepath -w "$BUILD/bin/locale")
wine reg add 'HKLM\SOFTWARE\Orvanta\Kelvora\2.0\Locales' /v Path /t REG_SZ /d "$catalogs" /f /reg:32 >/dev/null 2>&1

cd "$BUILD/bin"
if [ -n "$headless" ]; then
  wine kvdemo.exe --screenshot "$(winepath -w "$BUILD/demo.bmp")" "$@"
  convert "$BUILD/demo.bmp" "$BUILD/demo.png" && rm -f "$BUILD/demo.bmp"
  echo "screenshot: $BUILD/demo.png"
else
  wine kvdemo.exe "$@"
fi
