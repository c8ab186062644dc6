#!/usr/bin/env bash
# Builds the library and prints the request-path figures of bench/kvbench.cpp.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${KVDLG1_BUILD:-$ROOT/build}
"$HERE/build.sh" >/dev/null
KVDLG1_PRIVATE_DISPLAY=1
. "$HERE/wine-env.sh"
kvdlg1_env_setup
trap kvdlg1_env_cleanup EXIT
cd "$BUILD/bin"
wine kvbench.exe
