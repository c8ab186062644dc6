#!/usr/bin/env bash
# Builds kvdlg1.dll, the demo caller and the tests into build/ (or $KVDLG1_BUILD).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${KVDLG1_BUILD:-$ROOT/build}

PREFIX=$("$HERE/setup.sh")
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DDEPS_PREFIX="$PREFIX" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
