#!/usr/bin/env bash
# Extracts the texts of the library's sources into a catalog template.
#   scripts/extract-catalog.sh OUTPUT.pot
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
mapfile -t sources < <(find service pin dialogs resources -name '*.cpp' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrFormat --keyword=_ \
  --no-location --sort-output --package-name=kvdlg1 --msgid-bugs-address=kvdlg1 \
  -o "$1" "${sources[@]}"
