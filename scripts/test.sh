#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite under Wine on a
# private headless display with a fresh Wine prefix.
# Screenshots of the dialogs land in build/shots (converted to PNG).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${KVDLG1_BUILD:-$ROOT/build}

"$HERE/build.sh"

KVDLG1_PRIVATE_DISPLAY=1
. "$HERE/wine-env.sh"
kvdlg1_env_setup
trap kvdlg1_env_cleanup EXIT

SHOTS=$BUILD/shots
rm -rf "$SHOTS"; mkdir -p "$SHOTS"
export KVDLG1_SHOTS
KVDLG1_SHOTS=$(winepath -w "$SHOTS" 2>/dev/null)
export KVDLG1_CATALOGS
KVDLG1_CATALOGS=$(winepath -w "$BUILD/bin/locale" 2>/dev/null)

status=0
(cd "$BUILD" && ctest --output-on-failure -j"${KVDLG1_TEST_JOBS:-6}" "$@") || status=$?

for bmp in "$SHOTS"/*.bmp; do
  [ -e "$bmp" ] || break
  convert "$bmp" "${bmp%.bmp}.png" 2>/dev/null && rm -f "$bmp"
done
exit $status
