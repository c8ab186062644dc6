#!/usr/bin/env bash
# The committed template lists exactly the texts of the sources, and the German
# fragments translate every one of them and nothing else.
set -euo pipefail
ROOT=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$ROOT/scripts/extract-catalog.sh" "$work/fresh.pot"
status=0
msgcmp --use-untranslated "$ROOT/po/lexora.pot" "$work/fresh.pot" 2>"$work/err" ||
  { echo "po/lexora.pot lacks texts of the sources (cmake --build BUILD --target pot):"; cat "$work/err"; status=1; }
msgcmp --use-untranslated "$work/fresh.pot" "$ROOT/po/lexora.pot" 2>"$work/err" ||
  { echo "po/lexora.pot holds texts the sources no longer have:"; cat "$work/err"; status=1; }
msgcat --use-first -o "$work/de.po" "$ROOT"/po/de/*.po
msgcmp "$work/de.po" "$work/fresh.pot" 2>"$work/err" ||
  { echo "German translations missing:"; cat "$work/err"; status=1; }
msgcmp --use-untranslated "$work/fresh.pot" "$work/de.po" 2>"$work/err" ||
  { echo "German translations of texts the sources do not have:"; cat "$work/err"; status=1; }
exit $status
